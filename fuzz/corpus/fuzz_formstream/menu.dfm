object MainForm: TMainForm
  Caption = 'Demo IDE'
  Menu = MainMenu1
  OnCreate = FormCreate
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = '&File'
      object New1: TMenuItem
        Caption = 'New...'
        OnClick = New1Click
      end
      object TMenuItem
        Caption = '-'
      end
    end
  end
  object StatusBar1: TStatusBar
    Panels = <
      item
        Width = 50
      end
      item [1]
        Text = 'Ready'
      end>
  end
end
