object EnvironmentOptions: TEnvironmentForm
  Left = 220
  Top = 140
  BorderStyle = bsDialog
  Caption = 'Environment Options'
  ClientWidth = 360
  ClientHeight = 300
  Position = poScreenCenter
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Color = clWindowText
  Font.Charset = DEFAULT_CHARSET
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object EnvPages: TPageControl
    Left = 8
    Top = 8
    Width = 344
    Height = 250
    ActivePage = EditorPage
    TabOrder = 0
    object EditorPage: TTabSheet
      Caption = 'Editor'
      object KeyMappingLabel: TLabel
        Left = 8
        Top = 12
        Width = 112
        Height = 13
        AutoSize = False
        Caption = '&Keystroke mapping:'
      end
      object KeyMappingCombo: TComboBox
        Left = 124
        Top = 8
        Width = 200
        Height = 21
        Style = csDropDownList
        TabOrder = 0
      end
      object EditorOptionsLabel: TLabel
        Left = 8
        Top = 40
        Width = 112
        Height = 13
        AutoSize = False
        Caption = 'Editor &options:'
      end
      object EditorOptionsList: TCheckListBox
        Left = 8
        Top = 56
        Width = 316
        Height = 104
        TabOrder = 1
      end
      object BlockIndentLabel: TLabel
        Left = 8
        Top = 174
        Width = 112
        Height = 13
        AutoSize = False
        Caption = '&Block indent:'
      end
      object BlockIndentEdit: TEdit
        Left = 124
        Top = 170
        Width = 48
        Height = 21
        TabOrder = 2
        Text = '2'
      end
      object BlockIndentUpDown: TUpDown
        Left = 172
        Top = 170
        Width = 15
        Height = 21
        Associate = BlockIndentEdit
        Min = 1
        Max = 16
        Position = 2
        TabOrder = 3
      end
    end
    object CodeInsightPage: TTabSheet
      Caption = 'Code Insight'
      object CodeCompletionCheck: TCheckBox
        Left = 8
        Top = 12
        Width = 200
        Height = 17
        Caption = '&Code completion'
        Checked = True
        TabOrder = 0
      end
      object DelayLabel: TLabel
        Left = 8
        Top = 40
        Width = 60
        Height = 13
        AutoSize = False
        Caption = 'Delay:'
      end
      object DelayValue: TLabel
        Left = 72
        Top = 40
        Width = 100
        Height = 13
        AutoSize = False
        Caption = '0.5 sec'
      end
    end
  end
  object OkButton: TButton
    Left = 196
    Top = 268
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
  object CancelButton: TButton
    Left = 277
    Top = 268
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 2
  end
end
