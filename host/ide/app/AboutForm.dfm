object AboutBox: TAboutForm
  Left = 200
  Top = 120
  BorderStyle = bsDialog
  Caption = 'About Quorvel Demo IDE'
  ClientWidth = 300
  ClientHeight = 156
  Position = poScreenCenter
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Color = clWindowText
  Font.Charset = DEFAULT_CHARSET
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object ProgramIcon: TImage
    Left = 16
    Top = 16
    Width = 32
    Height = 32
  end
  object ProductLabel: TLabel
    Left = 64
    Top = 16
    Width = 220
    Height = 13
    AutoSize = False
    Caption = 'Quorvel Demo IDE'
  end
  object VersionLabel: TLabel
    Left = 64
    Top = 34
    Width = 220
    Height = 13
    AutoSize = False
    Caption = 'Version 1.0'
  end
  object CommentLabel: TLabel
    Left = 64
    Top = 52
    Width = 220
    Height = 26
    AutoSize = False
    WordWrap = True
    Caption = 'A small IDE that hosts design-time packages and runs their experts.'
  end
  object PackagesLabel: TLabel
    Left = 64
    Top = 84
    Width = 220
    Height = 13
    AutoSize = False
    Caption = ''
  end
  object OkButton: TButton
    Left = 112
    Top = 120
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 0
  end
end
