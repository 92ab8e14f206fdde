object ProjectOptions: TProjectOptionsForm
  Left = 200
  Top = 120
  BorderStyle = bsDialog
  Caption = 'Project Options'
  ClientWidth = 400
  ClientHeight = 320
  Position = poScreenCenter
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Color = clWindowText
  Font.Charset = DEFAULT_CHARSET
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object OptionPages: TPageControl
    Left = 8
    Top = 8
    Width = 384
    Height = 272
    ActivePage = ApplicationPage
    TabOrder = 0
    object ApplicationPage: TTabSheet
      Caption = 'Application'
      object TitleLabel: TLabel
        Left = 8
        Top = 12
        Width = 84
        Height = 13
        AutoSize = False
        Caption = 'Title:'
      end
      object TitleEdit: TEdit
        Left = 96
        Top = 8
        Width = 272
        Height = 21
        TabOrder = 0
      end
      object HelpFileLabel: TLabel
        Left = 8
        Top = 40
        Width = 84
        Height = 13
        AutoSize = False
        Caption = 'Help file:'
      end
      object HelpFileEdit: TEdit
        Left = 96
        Top = 36
        Width = 272
        Height = 21
        TabOrder = 1
      end
      object AutoCreateCheck: TCheckBox
        Left = 8
        Top = 68
        Width = 240
        Height = 17
        Caption = 'Auto-create forms'
        TabOrder = 2
      end
    end
    object CompilerPage: TTabSheet
      Caption = 'Compiler'
      object DebugInfoCheck: TCheckBox
        Left = 8
        Top = 8
        Width = 240
        Height = 17
        Caption = 'Debug information'
        TabOrder = 0
      end
      object OptimizeCheck: TCheckBox
        Left = 8
        Top = 32
        Width = 240
        Height = 17
        Caption = 'Optimize for speed'
        TabOrder = 1
      end
      object WarningsCheck: TCheckBox
        Left = 8
        Top = 56
        Width = 240
        Height = 17
        Caption = 'Show warnings'
        TabOrder = 2
      end
      object DefinesLabel: TLabel
        Left = 8
        Top = 88
        Width = 120
        Height = 13
        AutoSize = False
        Caption = 'Conditional defines:'
      end
      object DefinesEdit: TEdit
        Left = 8
        Top = 104
        Width = 360
        Height = 21
        TabOrder = 3
      end
    end
    object LinkerPage: TTabSheet
      Caption = 'Linker'
      object MapFileCheck: TCheckBox
        Left = 8
        Top = 8
        Width = 240
        Height = 17
        Caption = 'Create map file'
        TabOrder = 0
      end
      object RuntimePackagesCheck: TCheckBox
        Left = 8
        Top = 32
        Width = 240
        Height = 17
        Caption = 'Build with runtime packages'
        TabOrder = 1
        OnClick = RuntimePackagesCheckClick
      end
      object PackagesLabel: TLabel
        Left = 8
        Top = 64
        Width = 120
        Height = 13
        AutoSize = False
        Caption = 'Runtime packages:'
      end
      object PackagesEdit: TEdit
        Left = 8
        Top = 80
        Width = 360
        Height = 21
        TabOrder = 2
      end
    end
    object DirectoriesPage: TTabSheet
      Caption = 'Directories'
      object IncludeLabel: TLabel
        Left = 8
        Top = 12
        Width = 84
        Height = 13
        AutoSize = False
        Caption = 'Include path:'
      end
      object IncludeEdit: TEdit
        Left = 96
        Top = 8
        Width = 272
        Height = 21
        TabOrder = 0
      end
      object LibraryLabel: TLabel
        Left = 8
        Top = 40
        Width = 84
        Height = 13
        AutoSize = False
        Caption = 'Library path:'
      end
      object LibraryEdit: TEdit
        Left = 96
        Top = 36
        Width = 272
        Height = 21
        TabOrder = 1
      end
    end
  end
  object OkButton: TButton
    Left = 232
    Top = 288
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
  object CancelButton: TButton
    Left = 316
    Top = 288
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 2
  end
end
