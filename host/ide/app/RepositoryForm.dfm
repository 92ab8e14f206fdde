object ObjectRepository: TRepositoryForm
  Left = 200
  Top = 120
  BorderStyle = bsDialog
  Caption = 'New Items'
  ClientWidth = 420
  ClientHeight = 300
  Position = poScreenCenter
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Color = clWindowText
  Font.Charset = DEFAULT_CHARSET
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object Pages: TPageControl
    Left = 8
    Top = 8
    Width = 404
    Height = 248
    ActivePage = NewPage
    TabOrder = 0
    OnChange = PagesChange
    object NewPage: TTabSheet
      Caption = 'New'
      object NewItems: TIconView
        Left = 0
        Top = 0
        Width = 396
        Height = 220
        Align = alClient
        TabOrder = 0
        OnClick = ItemsClick
        OnDblClick = ItemsDblClick
      end
    end
    object ProjectsPage: TTabSheet
      Caption = 'Projects'
      object ProjectItems: TIconView
        Left = 0
        Top = 0
        Width = 396
        Height = 220
        Align = alClient
        TabOrder = 0
        OnClick = ItemsClick
        OnDblClick = ItemsDblClick
      end
    end
  end
  object OkButton: TButton
    Left = 176
    Top = 266
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    Enabled = False
    TabOrder = 1
    OnClick = OkButtonClick
  end
  object CancelButton: TButton
    Left = 256
    Top = 266
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 2
  end
  object HelpButton: TButton
    Left = 336
    Top = 266
    Width = 75
    Height = 25
    Caption = 'Help'
    TabOrder = 3
    OnClick = HelpButtonClick
  end
end
