object QuorvelInspector: TQuorvelInspector
  Left = 416
  Top = 112
  BorderStyle = bsSizeable
  Position = poDefaultPosOnly
  Caption = 'Quorvel Inspector'
  ClientWidth = 600
  ClientHeight = 460
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OnClose = FormClose
  PixelsPerInch = 96
  TextHeight = 13
  object Finder: TFinderTarget
    Left = 8
    Top = 8
    Width = 32
    Height = 32
    TabOrder = 0
    OnStartDrag = FinderStartDrag
    OnDragOver = FinderDragOver
    OnDrop = FinderDrop
  end
  object FinderLabel: TLabel
    Left = 48
    Top = 17
    Width = 120
    Height = 13
    Caption = '<- drag onto a control'
  end
  object bPickMenu: TButton
    Left = 176
    Top = 11
    Width = 97
    Height = 25
    Caption = 'Pick Menu Item'
    TabOrder = 1
    OnClick = bPickMenuClick
  end
  object bHighlight: TButton
    Left = 281
    Top = 11
    Width = 75
    Height = 25
    Caption = 'Highlight'
    TabOrder = 2
    OnClick = bHighlightClick
  end
  object Tree: TTreeView
    Left = 8
    Top = 48
    Width = 256
    Height = 364
    HideSelection = False
    TabOrder = 3
    OnChange = TreeChange
  end
  object Pages: TPageControl
    Left = 272
    Top = 48
    Width = 320
    Height = 364
    ActivePage = ComponentPage
    TabOrder = 4
    object ComponentPage: TTabSheet
      Caption = 'Component'
      object PathLabel: TLabel
        AutoSize = False
        Left = 8
        Top = 8
        Width = 296
        Height = 13
        Caption = 'Path (select it to copy part of it):'
      end
      object PathEdit: TEdit
        Left = 8
        Top = 24
        Width = 296
        Height = 21
        ReadOnly = True
        TabOrder = 0
      end
      object bCopy: TButton
        Left = 8
        Top = 52
        Width = 60
        Height = 25
        Caption = 'Copy'
        TabOrder = 1
        OnClick = bCopyClick
      end
      object bToPath: TButton
        Left = 74
        Top = 52
        Width = 112
        Height = 25
        Caption = 'To Script Path'
        TabOrder = 2
        OnClick = bToPathClick
      end
      object bToValue: TButton
        Left = 192
        Top = 52
        Width = 112
        Height = 25
        Caption = 'To Script Value'
        TabOrder = 3
        OnClick = bToValueClick
      end
      object bAddCheck: TButton
        Left = 8
        Top = 84
        Width = 75
        Height = 25
        Caption = 'Add Check'
        TabOrder = 4
        OnClick = bAddCheckClick
      end
      object ClassLabel: TLabel
        AutoSize = False
        Left = 8
        Top = 116
        Width = 296
        Height = 26
        WordWrap = True
      end
      object NoteLabel: TLabel
        AutoSize = False
        Left = 8
        Top = 144
        Width = 296
        Height = 26
        WordWrap = True
      end
      object Properties: TWideListBox
        Left = 8
        Top = 174
        Width = 296
        Height = 158
        TabOrder = 5
      end
    end
    object SearchPage: TTabSheet
      Caption = 'Search'
      object SearchEdit: TEdit
        Left = 8
        Top = 8
        Width = 216
        Height = 21
        TabOrder = 0
        OnKeyDown = SearchEditKeyDown
      end
      object bSearch: TButton
        Left = 230
        Top = 6
        Width = 75
        Height = 25
        Caption = 'Find'
        TabOrder = 1
        OnClick = bSearchClick
      end
      object SearchResults: TWideListBox
        Left = 8
        Top = 36
        Width = 296
        Height = 296
        TabOrder = 2
        OnClick = SearchResultsClick
      end
    end
    object ExplainPage: TTabSheet
      Caption = 'Explain'
      object ExplainEdit: TEdit
        Left = 8
        Top = 8
        Width = 216
        Height = 21
        TabOrder = 0
        OnKeyDown = ExplainEditKeyDown
      end
      object bExplain: TButton
        Left = 230
        Top = 6
        Width = 75
        Height = 25
        Caption = 'Explain'
        TabOrder = 1
        OnClick = bExplainClick
      end
      object ExplainMemo: TMemo
        Left = 8
        Top = 36
        Width = 296
        Height = 296
        ReadOnly = True
        ScrollBars = ssBoth
        TabOrder = 2
        WordWrap = False
      end
    end
  end
  object MoveBesideBox: TCheckBox
    Left = 8
    Top = 418
    Width = 360
    Height = 17
    Caption = 'Move a script window beside the dialog it would cover'
    TabOrder = 5
    OnClick = MoveBesideBoxClick
  end
  object StatusLabel: TLabel
    AutoSize = False
    Left = 8
    Top = 440
    Width = 584
    Height = 13
  end
end
