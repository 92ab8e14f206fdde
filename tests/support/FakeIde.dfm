object IdeForm: TForm
  Left = 20
  Top = 20
  Width = 420
  Height = 320
  Menu = MainMenu1
  object MainMenu1: TMainMenu
    object FileMenu: TMenuItem
      Caption = '&File'
      object PlainItem: TMenuItem
        Caption = 'Plain'
      end
      object TMenuItem
        Caption = '-'
      end
      object ModalItem: TMenuItem
        Caption = 'Modal...'
      end
      object ThrowItem: TMenuItem
        Caption = 'Throw'
      end
      object SpareItem: TMenuItem
          end
    end
  end
  object Button1: TButton
    Left = 0
    Top = 0
  end
  object SpareButton: TButton
    Left = 0
    Top = 40
  end
  object Edit1: TEdit
    Left = 0
    Top = 80
    Text = 'hello'
  end
  object Check1: TCheckBox
    Left = 0
    Top = 110
  end
  object Pages: TPageControl
    Left = 150
    Top = 10
    Width = 200
    Height = 150
    ActivePage = Sheet1
    object Sheet1: TTabSheet
    end
    object Sheet2: TTabSheet
    end
  end
  object TButton
    Left = 0
    Top = 150
  end
  object TButton
    Left = 0
    Top = 180
  end
  object TButton
    Left = 0
    Top = 210
  end
end
