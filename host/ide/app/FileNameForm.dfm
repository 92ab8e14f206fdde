object FileNameDialog: TFileNameForm
  Left = 200
  Top = 120
  BorderStyle = bsDialog
  Caption = 'Open'
  ClientWidth = 360
  ClientHeight = 92
  Position = poScreenCenter
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Color = clWindowText
  Font.Charset = DEFAULT_CHARSET
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object FileNameLabel: TLabel
    Left = 8
    Top = 12
    Width = 60
    Height = 13
    AutoSize = False
    Caption = 'File name:'
  end
  object FileNameEdit: TEdit
    Left = 72
    Top = 8
    Width = 280
    Height = 21
    TabOrder = 0
  end
  object OkButton: TButton
    Left = 196
    Top = 56
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
  object CancelButton: TButton
    Left = 276
    Top = 56
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 2
  end
end
