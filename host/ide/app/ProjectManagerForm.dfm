object ProjectManager: TProjectManagerForm
  Left = 16
  Top = 128
  Width = 200
  Height = 300
  BorderStyle = bsSizeToolWin
  Caption = 'Project Manager'
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Color = clWindowText
  Font.Charset = DEFAULT_CHARSET
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object NewUnitButton: TButton
    Left = 4
    Top = 4
    Width = 56
    Height = 23
    Caption = 'New Unit'
    TabOrder = 0
    OnClick = NewUnitButtonClick
  end
  object RemoveButton: TButton
    Left = 64
    Top = 4
    Width = 56
    Height = 23
    Caption = 'Remove'
    TabOrder = 1
    OnClick = RemoveButtonClick
  end
  object ViewUnitButton: TButton
    Left = 124
    Top = 4
    Width = 60
    Height = 23
    Caption = 'View Unit'
    TabOrder = 2
    OnClick = ViewUnitButtonClick
  end
  object ProjectTree: TTreeView
    Left = 0
    Top = 32
    Width = 192
    Height = 241
    HideSelection = False
    TabOrder = 3
    OnDblClick = ProjectTreeDblClick
  end
end
