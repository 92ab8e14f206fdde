object CompileDialog: TCompileForm
  Left = 260
  Top = 200
  BorderStyle = bsDialog
  Caption = 'Compiling'
  ClientWidth = 300
  ClientHeight = 152
  Position = poScreenCenter
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Color = clWindowText
  Font.Charset = DEFAULT_CHARSET
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  OnShow = FormShow
  object ProjectCaption: TLabel
    Left = 12
    Top = 12
    Width = 76
    Height = 13
    AutoSize = False
    Caption = 'Project:'
  end
  object ProjectName: TLabel
    Left = 92
    Top = 12
    Width = 196
    Height = 13
    AutoSize = False
    Caption = 'Project1.exe'
  end
  object StatusCaption: TLabel
    Left = 12
    Top = 32
    Width = 76
    Height = 13
    AutoSize = False
    Caption = 'Compiling:'
  end
  object StatusText: TLabel
    Left = 92
    Top = 32
    Width = 196
    Height = 13
    AutoSize = False
    Caption = 'Unit1.cpp'
  end
  object CurrentLineCaption: TLabel
    Left = 12
    Top = 60
    Width = 76
    Height = 13
    AutoSize = False
    Caption = 'Current line:'
  end
  object CurrentLine: TLabel
    Left = 92
    Top = 60
    Width = 52
    Height = 13
    AutoSize = False
    Caption = '0'
  end
  object TotalLinesCaption: TLabel
    Left = 156
    Top = 60
    Width = 76
    Height = 13
    AutoSize = False
    Caption = 'Total lines:'
  end
  object TotalLines: TLabel
    Left = 236
    Top = 60
    Width = 52
    Height = 13
    AutoSize = False
    Caption = '0'
  end
  object WarningsCaption: TLabel
    Left = 12
    Top = 80
    Width = 76
    Height = 13
    AutoSize = False
    Caption = 'Warnings:'
  end
  object Warnings: TLabel
    Left = 92
    Top = 80
    Width = 52
    Height = 13
    AutoSize = False
    Caption = '0'
  end
  object ErrorsCaption: TLabel
    Left = 156
    Top = 80
    Width = 76
    Height = 13
    AutoSize = False
    Caption = 'Errors:'
  end
  object Errors: TLabel
    Left = 236
    Top = 80
    Width = 52
    Height = 13
    AutoSize = False
    Caption = '0'
  end
  object CancelButton: TButton
    Left = 112
    Top = 114
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    TabOrder = 0
    OnClick = CancelButtonClick
  end
  object OkButton: TButton
    Left = 112
    Top = 114
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
    Visible = False
  end
  object StepTimer: TTimer
    Enabled = False
    OnTimer = StepTimerTimer
  end
end
