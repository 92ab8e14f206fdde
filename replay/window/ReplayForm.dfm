object ReplayForm: TReplayForm
  Left = 240
  Top = 120
  BorderStyle = bsSizeable
  Caption = 'Replay Script'
  ClientWidth = 560
  ClientHeight = 350
  Position = poDefaultPosOnly
  KeyPreview = True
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
    Width = 356
    Height = 21
    TabOrder = 0
    OnKeyDown = FileNameKeyDown
  end
  object bBrowse: TButton
    Left = 432
    Top = 7
    Width = 24
    Height = 23
    Caption = '...'
    TabOrder = 1
    OnClick = bBrowseClick
  end
  object bReplayFile: TButton
    Left = 464
    Top = 7
    Width = 88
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
    Top = 37
    Width = 416
    Height = 28
    AutoSize = False
    WordWrap = True
    Caption = ''
  end
  object bRun: TButton
    Left = 8
    Top = 68
    Width = 72
    Height = 23
    Caption = '&Run (F9)'
    TabOrder = 4
    OnClick = bRunClick
  end
  object bStep: TButton
    Left = 84
    Top = 68
    Width = 72
    Height = 23
    Caption = '&Step (F8)'
    TabOrder = 5
    OnClick = bStepClick
  end
  object bRunToCursor: TButton
    Left = 160
    Top = 68
    Width = 92
    Height = 23
    Caption = 'To &Cursor (F4)'
    TabOrder = 6
    OnClick = bRunToCursorClick
  end
  object bPause: TButton
    Left = 256
    Top = 68
    Width = 56
    Height = 23
    Caption = '&Pause'
    TabOrder = 7
    OnClick = bPauseClick
  end
  object bStop: TButton
    Left = 316
    Top = 68
    Width = 96
    Height = 23
    Caption = 'S&top (Ctrl+F2)'
    TabOrder = 8
    OnClick = bStopClick
  end
  object bBreakpoint: TButton
    Left = 416
    Top = 68
    Width = 136
    Height = 23
    Caption = '&Breakpoint (F5)'
    TabOrder = 9
    OnClick = bBreakpointClick
  end
  object Lines: TListBox
    Left = 8
    Top = 98
    Width = 544
    Height = 88
    TabOrder = 10
    OnClick = LinesClick
  end
  object LineLabel: TLabel
    Left = 8
    Top = 196
    Width = 32
    Height = 13
    Caption = '&Line:'
  end
  object LineEdit: TEdit
    Left = 44
    Top = 192
    Width = 508
    Height = 21
    TabOrder = 11
    OnKeyDown = LineEditKeyDown
  end
  object bRetry: TButton
    Left = 8
    Top = 220
    Width = 64
    Height = 23
    Caption = 'Retr&y'
    TabOrder = 12
    OnClick = bRetryClick
  end
  object bSkip: TButton
    Left = 76
    Top = 220
    Width = 64
    Height = 23
    Caption = 'S&kip'
    TabOrder = 13
    OnClick = bSkipClick
  end
  object bContinue: TButton
    Left = 144
    Top = 220
    Width = 72
    Height = 23
    Caption = 'Co&ntinue'
    TabOrder = 14
    OnClick = bContinueClick
  end
  object bSave: TButton
    Left = 220
    Top = 220
    Width = 64
    Height = 23
    Caption = 'Sa&ve'
    TabOrder = 15
    OnClick = bSaveClick
  end
  object bRecordHere: TButton
    Left = 288
    Top = 220
    Width = 100
    Height = 23
    Caption = 'Record &Here'
    TabOrder = 16
    OnClick = bRecordHereClick
  end
  object HeldLabel: TLabel
    Left = 8
    Top = 250
    Width = 544
    Height = 41
    AutoSize = False
    WordWrap = True
    Caption = ''
  end
  object Results: TMemo
    Left = 8
    Top = 294
    Width = 544
    Height = 50
    ReadOnly = True
    ScrollBars = ssBoth
    WordWrap = False
    TabOrder = 17
  end
end
