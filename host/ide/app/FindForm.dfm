object FindTextDialog: TFindForm
  Left = 240
  Top = 180
  BorderStyle = bsDialog
  Caption = 'Find Text'
  ClientWidth = 352
  ClientHeight = 140
  Position = poScreenCenter
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Color = clWindowText
  Font.Charset = DEFAULT_CHARSET
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object FindLabel: TLabel
    Left = 8
    Top = 12
    Width = 80
    Height = 13
    AutoSize = False
    Caption = '&Text to find:'
  end
  object FindCombo: TComboBox
    Left = 92
    Top = 8
    Width = 252
    Height = 21
    TabOrder = 0
  end
  object ReplaceLabel: TLabel
    Left = 8
    Top = 40
    Width = 80
    Height = 13
    AutoSize = False
    Caption = '&Replace with:'
  end
  object ReplaceCombo: TComboBox
    Left = 92
    Top = 36
    Width = 252
    Height = 21
    TabOrder = 1
  end
  object CaseCheck: TCheckBox
    Left = 8
    Top = 70
    Width = 140
    Height = 17
    Caption = '&Case sensitive'
    TabOrder = 2
  end
  object WholeWordCheck: TCheckBox
    Left = 8
    Top = 90
    Width = 140
    Height = 17
    Caption = '&Whole words only'
    TabOrder = 3
  end
  object OkButton: TButton
    Left = 108
    Top = 108
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 4
  end
  object ReplaceAllButton: TButton
    Left = 188
    Top = 108
    Width = 75
    Height = 25
    Caption = 'Replace &All'
    TabOrder = 5
    OnClick = ReplaceAllButtonClick
  end
  object CancelButton: TButton
    Left = 268
    Top = 108
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 6
  end
end
