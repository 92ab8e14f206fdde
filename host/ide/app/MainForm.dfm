object MainForm: TMainForm
  Left = 0
  Top = 0
  Width = 792
  Height = 104
  Caption = 'Quorvel Demo IDE - Project1'
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Color = clWindowText
  Font.Charset = DEFAULT_CHARSET
  Font.Style = []
  Menu = MainMenu
  PixelsPerInch = 96
  TextHeight = 13
  object NewButton: TButton
    Left = 4
    Top = 4
    Width = 57
    Height = 25
    Caption = 'New'
    TabOrder = 0
    OnClick = FileNewItemClick
  end
  object OpenButton: TButton
    Left = 64
    Top = 4
    Width = 57
    Height = 25
    Caption = 'Open'
    TabOrder = 1
    OnClick = FileOpenItemClick
  end
  object SaveButton: TButton
    Left = 124
    Top = 4
    Width = 57
    Height = 25
    Caption = 'Save'
    TabOrder = 2
    OnClick = FileSaveItemClick
  end
  object OptionsButton: TButton
    Left = 192
    Top = 4
    Width = 57
    Height = 25
    Caption = 'Options'
    TabOrder = 3
    OnClick = ProjectOptionsItemClick
  end
  object PackagesButton: TButton
    Left = 252
    Top = 4
    Width = 57
    Height = 25
    Caption = 'Packages'
    TabOrder = 4
    OnClick = ComponentInstallItemClick
  end
  object AboutButton: TButton
    Left = 320
    Top = 4
    Width = 57
    Height = 25
    Caption = 'About'
    TabOrder = 5
    OnClick = HelpAboutItemClick
  end
  object StatusLabel: TLabel
    Left = 4
    Top = 36
    Width = 372
    Height = 13
    AutoSize = False
    Caption = 'Ready'
  end
  object ComponentPalette: TPageControl
    Left = 384
    Top = 0
    Width = 396
    Height = 56
    ActivePage = StandardPage
    TabOrder = 6
    object StandardPage: TTabSheet
      Caption = 'Standard'
      object PaletteTButton: TSpeedButton
        Left = 2
        Top = 2
        Width = 55
        Height = 26
        AllowAllUp = True
        Caption = 'Button'
        GroupIndex = 1
        Hint = 'Button'
        ShowHint = True
        OnClick = PaletteButtonClick
        OnDblClick = PaletteButtonDblClick
      end
      object PaletteTLabel: TSpeedButton
        Left = 57
        Top = 2
        Width = 55
        Height = 26
        AllowAllUp = True
        Caption = 'Label'
        GroupIndex = 1
        Hint = 'Label'
        ShowHint = True
        OnClick = PaletteButtonClick
        OnDblClick = PaletteButtonDblClick
      end
      object PaletteTEdit: TSpeedButton
        Left = 112
        Top = 2
        Width = 55
        Height = 26
        AllowAllUp = True
        Caption = 'Edit'
        GroupIndex = 1
        Hint = 'Edit'
        ShowHint = True
        OnClick = PaletteButtonClick
        OnDblClick = PaletteButtonDblClick
      end
      object PaletteTMemo: TSpeedButton
        Left = 167
        Top = 2
        Width = 55
        Height = 26
        AllowAllUp = True
        Caption = 'Memo'
        GroupIndex = 1
        Hint = 'Memo'
        ShowHint = True
        OnClick = PaletteButtonClick
        OnDblClick = PaletteButtonDblClick
      end
      object PaletteTCheckBox: TSpeedButton
        Left = 222
        Top = 2
        Width = 55
        Height = 26
        AllowAllUp = True
        Caption = 'CheckBox'
        GroupIndex = 1
        Hint = 'CheckBox'
        ShowHint = True
        OnClick = PaletteButtonClick
        OnDblClick = PaletteButtonDblClick
      end
      object PaletteTListBox: TSpeedButton
        Left = 277
        Top = 2
        Width = 55
        Height = 26
        AllowAllUp = True
        Caption = 'ListBox'
        GroupIndex = 1
        Hint = 'ListBox'
        ShowHint = True
        OnClick = PaletteButtonClick
        OnDblClick = PaletteButtonDblClick
      end
      object PaletteTComboBox: TSpeedButton
        Left = 332
        Top = 2
        Width = 55
        Height = 26
        AllowAllUp = True
        Caption = 'ComboBox'
        GroupIndex = 1
        Hint = 'ComboBox'
        ShowHint = True
        OnClick = PaletteButtonClick
        OnDblClick = PaletteButtonDblClick
      end
    end
    object AdditionalPage: TTabSheet
      Caption = 'Additional'
      object PaletteTSpeedButton: TSpeedButton
        Left = 2
        Top = 2
        Width = 76
        Height = 26
        AllowAllUp = True
        Caption = 'SpeedButton'
        GroupIndex = 1
        Hint = 'SpeedButton'
        ShowHint = True
        OnClick = PaletteButtonClick
        OnDblClick = PaletteButtonDblClick
      end
      object PaletteTImage: TSpeedButton
        Left = 78
        Top = 2
        Width = 76
        Height = 26
        AllowAllUp = True
        Caption = 'Image'
        GroupIndex = 1
        Hint = 'Image'
        ShowHint = True
        OnClick = PaletteButtonClick
        OnDblClick = PaletteButtonDblClick
      end
      object PaletteTCheckListBox: TSpeedButton
        Left = 154
        Top = 2
        Width = 76
        Height = 26
        AllowAllUp = True
        Caption = 'CheckListBox'
        GroupIndex = 1
        Hint = 'CheckListBox'
        ShowHint = True
        OnClick = PaletteButtonClick
        OnDblClick = PaletteButtonDblClick
      end
    end
  end
  object MainMenu: TMainMenu
    object FileMenu: TMenuItem
      Caption = '&File'
      object FileNewItem: TMenuItem
        Caption = '&New...'
        OnClick = FileNewItemClick
      end
      object FileNewUnitItem: TMenuItem
        Caption = 'New &Unit'
        OnClick = FileNewUnitItemClick
      end
      object FileOpenItem: TMenuItem
        Caption = '&Open...'
        ShortCut = 16463
        OnClick = FileOpenItemClick
      end
      object FileSaveItem: TMenuItem
        Caption = '&Save'
        ShortCut = 16467
        OnClick = FileSaveItemClick
      end
      object TMenuItem
        Caption = '-'
      end
      object FileExitItem: TMenuItem
        Caption = 'E&xit'
        OnClick = FileExitItemClick
      end
    end
    object EditMenu: TMenuItem
      Caption = '&Edit'
      object EditUndoItem: TMenuItem
        Caption = '&Undo'
        OnClick = EditUndoItemClick
      end
      object TMenuItem
        Caption = '-'
      end
      object EditCutItem: TMenuItem
        Caption = 'Cu&t'
        OnClick = EditCutItemClick
      end
      object EditCopyItem: TMenuItem
        Caption = '&Copy'
        OnClick = EditCopyItemClick
      end
      object EditPasteItem: TMenuItem
        Caption = '&Paste'
        OnClick = EditPasteItemClick
      end
      object TMenuItem
        Caption = '-'
      end
      object EditSelectAllItem: TMenuItem
        Caption = 'Select &All'
        OnClick = EditSelectAllItemClick
      end
    end
    object ProjectMenu: TMenuItem
      Caption = '&Project'
      object ProjectOptionsItem: TMenuItem
        Caption = '&Options...'
        OnClick = ProjectOptionsItemClick
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object ProjectMakeItem: TMenuItem
        Caption = '&Make'
        ShortCut = 16504
        OnClick = ProjectMakeItemClick
      end
      object ProjectBuildAllItem: TMenuItem
        Caption = '&Build All'
        OnClick = ProjectBuildAllItemClick
      end
      object N2: TMenuItem
        Caption = '-'
      end
      object ProjectRemoveItem: TMenuItem
        Caption = '&Remove from Project'
        OnClick = ProjectRemoveItemClick
      end
    end
    object SearchMenu: TMenuItem
      Caption = '&Search'
      object SearchFindItem: TMenuItem
        Caption = '&Find...'
        ShortCut = 16454
        OnClick = SearchFindItemClick
      end
      object SearchReplaceItem: TMenuItem
        Caption = '&Replace...'
        ShortCut = 16466
        OnClick = SearchReplaceItemClick
      end
      object SearchAgainItem: TMenuItem
        Caption = '&Search Again'
        ShortCut = 114
        OnClick = SearchAgainItemClick
      end
    end
    object ViewMenu: TMenuItem
      Caption = '&View'
      object ViewProjectManagerItem: TMenuItem
        Caption = '&Project Manager'
        ShortCut = 49274
        OnClick = ViewProjectManagerItemClick
      end
      object ViewMessagesItem: TMenuItem
        Caption = '&Message View'
        OnClick = ViewMessagesItemClick
      end
      object ViewToggleItem: TMenuItem
        Caption = '&Toggle Form/Unit'
        ShortCut = 123
        OnClick = ViewToggleItemClick
      end
    end
    object OptionsMenu: TMenuItem
      Caption = '&Options'
      object OptionsEnvironmentItem: TMenuItem
        Caption = '&Environment...'
        OnClick = OptionsEnvironmentItemClick
      end
    end
    object ComponentMenu: TMenuItem
      Caption = '&Component'
      object ComponentInstallItem: TMenuItem
        Caption = 'Install &Packages...'
        OnClick = ComponentInstallItemClick
      end
    end
    object ToolsMenu: TMenuItem
      Caption = '&Tools'
    end
    object HelpMenu: TMenuItem
      Caption = '&Help'
      object HelpAboutItem: TMenuItem
        Caption = '&About...'
        OnClick = HelpAboutItemClick
      end
    end
  end
end
