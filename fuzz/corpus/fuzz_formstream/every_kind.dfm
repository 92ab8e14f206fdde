object ScriptForm: TScriptForm
  Left = 10
  Top = -200
  Width = 70000
  Big = 5000000000
  Mask = $FFFFFFFF
  Ratio = 1.5
  Small = 0.25s
  Price = 12.3456c
  When = 36526.5d
  Caption = 'It''s '#39'quoted'#39#13#10'!'
  Long = 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' +
    'bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb' +
    'ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc' +
    'ddddddddddd'
  Wide = 'Ap'#1055#$44F'x'
  Align = alClient
  Enabled = False
  Visible = True
  PopupMenu = nil
  Default = Null
  ActiveControl = Other.Edit1
  Font.Name = 'MS Sans Serif'
  Anchors = [akLeft, akTop]
  Options = []
  Icon.Data = {
    0000010001002020
    10000000}
  Empty = {}
  Lines.Strings = (
    'first'
    'second'
    '')
  Nested = (
    1
    (
      2
      'x')
    [akLeft]
    <>)
  Panels = <
    item
      Width = 50
      Bevel = pbNone
    end
    item [3]
      Text = 'status'
      Inner = <
        item
        end>
    end>
  object Panel1: TPanel
    Align = alTop
    object Button1: TButton
      OnClick = bRedrawClick
    end
  end
  inherited Base: TBase [0]
  end
  inline Frame1: TFrame1 [2]
    Tag = 7
  end
  object TMenuItem
  end
end
