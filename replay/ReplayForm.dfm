object ReplayForm: TReplayForm
  Left = 240
  Top = 160
  BorderStyle = bsSizeable
  Caption = 'Replay Script'
  ClientWidth = 480
  ClientHeight = 320
  Position = poDefaultPosOnly
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Color = clWindowText
  Font.Charset = DEFAULT_CHARSET
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object FileLabel: TLabel
    Left = 8
    Top = 12
    Width = 60
    Height = 13
    Caption = 'Script file:'
  end
  object FileName: TEdit
    Left = 72
    Top = 8
    Width = 284
    Height = 21
    TabOrder = 0
  end
  object bBrowse: TButton
    Left = 360
    Top = 7
    Width = 24
    Height = 23
    Caption = '...'
    TabOrder = 1
    OnClick = bBrowseClick
  end
  object bReplayFile: TButton
    Left = 392
    Top = 7
    Width = 80
    Height = 23
    Caption = 'Replay File'
    Default = True
    TabOrder = 2
    OnClick = bReplayFileClick
  end
  object bReplayClipboard: TButton
    Left = 8
    Top = 38
    Width = 120
    Height = 23
    Caption = 'Replay Clipboard'
    TabOrder = 3
    OnClick = bReplayClipboardClick
  end
  object StatusLabel: TLabel
    Left = 136
    Top = 43
    Width = 336
    Height = 13
    AutoSize = False
    Caption = ''
  end
  object Results: TMemo
    Left = 8
    Top = 68
    Width = 464
    Height = 244
    ReadOnly = True
    ScrollBars = ssBoth
    WordWrap = False
    TabOrder = 4
  end
end
