object InstallPackages: TInstallPackagesForm
  Left = 200
  Top = 120
  BorderStyle = bsDialog
  Caption = 'Install Packages'
  ClientWidth = 420
  ClientHeight = 260
  Position = poScreenCenter
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Color = clWindowText
  Font.Charset = DEFAULT_CHARSET
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object PackagesLabel: TLabel
    Left = 8
    Top = 8
    Width = 200
    Height = 13
    AutoSize = False
    Caption = 'Design packages'
  end
  object PackageList: TListBox
    Left = 8
    Top = 24
    Width = 404
    Height = 154
    ItemHeight = 13
    TabOrder = 0
    OnClick = PackageListClick
  end
  object FileNameLabel: TLabel
    Left = 8
    Top = 186
    Width = 404
    Height = 26
    AutoSize = False
    WordWrap = True
    Caption = ''
  end
  object AddButton: TButton
    Left = 8
    Top = 224
    Width = 75
    Height = 25
    Caption = '&Add...'
    TabOrder = 1
    OnClick = AddButtonClick
  end
  object OkButton: TButton
    Left = 256
    Top = 224
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 2
  end
  object CancelButton: TButton
    Left = 336
    Top = 224
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 3
  end
end
