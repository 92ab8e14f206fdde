object ScriptForm: TScriptForm
  Left = 282
  Top = 344
  Width = 474
  Height = 412
  Caption = 'Quorvel'
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Icon.Data = {
      0000010001002020100001000400E80200001600000028000000200000004000
      0000010004000000000080020000000000000000000000000000000000000000
      0000000080000080000000808000800000008000800080800000C0C0C0008080
      80000000FF0000FF000000FFFF00FF000000FF00FF00FFFF0000FFFFFF000000
      00000000000000000000000003330000000000000000000000000000333B0000
      00000000000000000000000333B300000000000000000000000000333B300000
      000000000000000000000333B300000000000000000000077700333B30000000
      0000000AAAA0077AA07703B3000000000800000AAA007AAAA00F703000000000
      0888880AAA07AAAAA00FF700000000000800000AA007FFFFF00FF70000000000
      0800000FF07FFFFFF00FFF70000000000800000000700000000FFF7000000000
      0800000000700000000FFF7000000000080000000007FFFFFFFFF70000000000
      080000000007FFFFFFFFF700000000000800000000007FFFFFFF700000000000
      0800000EEEE0077FFF770000000000000800000EEEEE00077700000000000000
      0888880EEEEEEE0000000000000000000800000EEEEEEEEEE000000000000000
      0800000FFFFFFFFFF00000000000000008000000000000000000000000000000
      08000000000000000000000000000000000000000000000000000000000000BB
      BBBBBBBB0000000000000000000000BBBBBBBBBB0000000000000000000000BB
      BBBBBBBB0000000000000000000000BBBBBBBBBB0000000000000000000000FF
      FFFFFFFF00000000000000000000000000000000000000000000000000000000
      000000000000000000000000000000000000000000000000000000000000FFFF
      FFE0FFFFFFC0FFFFFF80FFFFFF00FFFFC000FFC00001FFC00003FBC00007F800
      000FFBC0000FFBC0000FFBC0000FFBF8000FFBF8000FFBFC001FFBC0001FFBC0
      003FFBC0007FF80001FFFBC003FFFBC003FFFBC003FFFBFFFFFF8007FFFF8007
      FFFF8007FFFF8007FFFF8007FFFF8007FFFF8007FFFFFFFFFFFFFFFFFFFF}
  OnClose = FormClose
  PixelsPerInch = 96
  Position = poScreenCenter
  TextHeight = 13
  object PageControl: TPageControl
    Left = 8
    Top = 8
    Width = 449
    Height = 369
    ActivePage = Script
    TabOrder = 0
    object Interactive: TTabSheet
      Caption = 'Interactive'
      object Path: TEdit
        Left = 8
        Top = 8
        Width = 353
        Height = 21
        TabOrder = 0
        Text = 'Path'
      end
      object ClickMenuItem: TButton
        Left = 8
        Top = 32
        Width = 75
        Height = 25
        Caption = 'ClickMenuItem'
        TabOrder = 1
        OnClick = ClickMenuItemClick
      end
      object SetCheckbox: TButton
        Left = 344
        Top = 80
        Width = 75
        Height = 17
        Caption = 'SetCheckbox'
        TabOrder = 2
        OnClick = SetCheckboxClick
      end
      object GetEditText: TButton
        Left = 8
        Top = 70
        Width = 75
        Height = 17
        Caption = 'GetEditText'
        TabOrder = 3
        OnClick = GetEditTextClick
      end
      object SetEditText: TButton
        Left = 344
        Top = 62
        Width = 75
        Height = 17
        Caption = 'SetEditText'
        TabOrder = 4
        OnClick = SetEditTextClick
      end
      object GetCheckbox: TButton
        Left = 8
        Top = 88
        Width = 75
        Height = 17
        Caption = 'GetCheckbox'
        TabOrder = 5
        OnClick = GetCheckboxClick
      end
      object ClickButton: TButton
        Left = 88
        Top = 32
        Width = 75
        Height = 25
        Caption = 'ClickButton'
        TabOrder = 6
        OnClick = ClickButtonClick
      end
      object Value: TEdit
        Left = 96
        Top = 80
        Width = 241
        Height = 21
        TabOrder = 7
        Text = 'Value'
      end
      object SetActivePage: TButton
        Left = 344
        Top = 98
        Width = 75
        Height = 17
        Caption = 'SetActivePage'
        TabOrder = 8
        OnClick = SetActivePageClick
      end
      object Hierarchy: TListBox
        Left = 8
        Top = 152
        Width = 233
        Height = 185
        ItemHeight = 13
        TabOrder = 9
        OnClick = HierarchyClick
        OnKeyDown = HierarchyKeyDown
      end
      object Property: TListBox
        Left = 248
        Top = 152
        Width = 185
        Height = 185
        ItemHeight = 13
        TabOrder = 10
      end
      object Label1: TLabel
        Left = 8
        Top = 136
        Width = 233
        Height = 13
        Alignment = taCenter
        AutoSize = False
        Caption = 'Parent and children'
      end
      object Label2: TLabel
        Left = 248
        Top = 136
        Width = 185
        Height = 13
        Alignment = taCenter
        AutoSize = False
        Caption = 'Properties'
      end
      object Asynchronous: TCheckBox
        Left = 176
        Top = 36
        Width = 97
        Height = 17
        Caption = 'Asynchronous'
        TabOrder = 11
      end
      object bRedraw: TButton
        Left = 368
        Top = 10
        Width = 51
        Height = 21
        Caption = 'Redraw'
        TabOrder = 12
        OnClick = bRedrawClick
      end
    end
    object Script: TTabSheet
      Caption = 'Script'
      object ScriptMemo: TMemo
        Left = 0
        Top = 0
        Width = 441
        Height = 341
        Align = alClient
        ScrollBars = ssBoth
        TabOrder = 0
        WordWrap = False
        OnKeyDown = ScriptMemoKeyDown
        OnKeyPress = ScriptMemoKeyPress
      end
    end
    object About: TTabSheet
      Caption = 'About'
      object Label3: TLabel
        Left = 56
        Top = 16
        Width = 249
        Height = 13
        AutoSize = False
        Caption = 'Quorvel -- programmatic control of the IDE'
        WordWrap = True
      end
      object Image1: TImage
        Left = 8
        Top = 16
        Width = 33
        Height = 33
        Picture.Data = {
          055449636F6E0000010001002020100001000400E80200001600000028000000
          2000000040000000010004000000000080020000000000000000000000000000
          0000000000000000000080000080000000808000800000008000800080800000
          C0C0C000808080000000FF0000FF000000FFFF00FF000000FF00FF00FFFF0000
          FFFFFF0000000000000000000000000000000333000000000000000000000000
          0000333B000000000000000000000000000333B3000000000000000000000000
          00333B300000000000000000000000000333B300000000000000000000077700
          333B300000000000000AAAA0077AA07703B3000000000800000AAA007AAAA00F
          7030000000000888880AAA07AAAAA00FF700000000000800000AA007FFFFF00F
          F700000000000800000FF07FFFFFF00FFF70000000000800000000700000000F
          FF70000000000800000000700000000FFF7000000000080000000007FFFFFFFF
          F70000000000080000000007FFFFFFFFF700000000000800000000007FFFFFFF
          7000000000000800000EEEE0077FFF770000000000000800000EEEEE00077700
          0000000000000888880EEEEEEE0000000000000000000800000EEEEEEEEEE000
          0000000000000800000FFFFFFFFFF00000000000000008000000000000000000
          0000000000000800000000000000000000000000000000000000000000000000
          0000000000BBBBBBBBBB0000000000000000000000BBBBBBBBBB000000000000
          0000000000BBBBBBBBBB0000000000000000000000BBBBBBBBBB000000000000
          0000000000FFFFFFFFFF00000000000000000000000000000000000000000000
          0000000000000000000000000000000000000000000000000000000000000000
          00000000FFFFFFE0FFFFFFC0FFFFFF80FFFFFF00FFFFC000FFC00001FFC00003
          FBC00007F800000FFBC0000FFBC0000FFBC0000FFBF8000FFBF8000FFBFC001F
          FBC0001FFBC0003FFBC0007FF80001FFFBC003FFFBC003FFFBC003FFFBFFFFFF
          8007FFFF8007FFFF8007FFFF8007FFFF8007FFFF8007FFFF8007FFFFFFFFFFFF
          FFFFFFFF}
      end
      object Image2: TImage
        Left = 8
        Top = 56
        Width = 33
        Height = 33
        Picture.Data = {
          055449636F6E0000010001002020100001000400E80200001600000028000000
          2000000040000000010004000000000080020000000000000000000000000000
          0000000000000000000080000080000000808000800000008000800080800000
          C0C0C000808080000000FF0000FF000000FFFF00FF000000FF00FF00FFFF0000
          FFFFFF0000000000000000000000000000000000000000000000000000000002
          2000000000000000000000000000222222220000000FFFFFFFFFFFFFFF022222
          22222000000FFFFFFFFFFFFFF022222222222200000FFFFFFFFFFFFFF0222FF2
          22222200000FFCCCFFFFFFFF00222FFFF2222200000FFFFFFFFFFFFF02222FFF
          FF222220000FFFFFFFFFFFFF02222FFFFFF22220000FFFF0000FFFFF00A22FFF
          FF222200000FFFFFFFFFFFFFF0A22FFFF2222200000FFFFFFFFFFFFFF0AA2FF2
          22222200000FFFF000000FFFFF0AA22222222000000FFFFFFFFFFFFFFF00AAA2
          22220000000FFFFFFFFFFFFFFFFF000220000000000FFCCCCF000FFFFFFFFF00
          00000000000FFFFFFFFFFFFFFFFFFF0000000000000FFFFFFFFFFFFFFFFFFF00
          00000000000FFFF000000F111111FF0000000000000FFFFFFFFFFFFFFFFFFF00
          00000000000FFFFFFFFFFFFFFFFFFF0000000000000FFFF000FCCCCF0000FF00
          00000000000FFFFFFFFFFFFFFFFFFF0000000000000FFFFFFFFFFFFFFFFFFF00
          00000000000FFFF00000F111111FFF0000000000000FFFFFFFFFFFFFF0000000
          00000000000FFFFFFFFFFFFFF077700000000000000FFCCCCF0000FFF0770000
          00000000000FFFFFFFFFFFFFF070000000000000000FFFFFFFFFFFFFF0000000
          0000000000000000000000000000000000000000000000000000000000000000
          00000000FFFFFC3FFFFFF00FC0000003C0000003C0000001C0000001C0000000
          C0000000C0000000C0000000C0000001C0000001C0000003C0000003C000000F
          C000003FC00001FFC00001FFC00001FFC00001FFC00001FFC00001FFC00001FF
          C00001FFC00001FFC00001FFC00003FFC00007FFC0000FFFC0001FFFC0003FFF
          FFFFFFFF}
      end
      object Label4: TLabel
        Left = 56
        Top = 30
        Width = 249
        Height = 13
        AutoSize = False
        Caption = 'by Tamsel Vorskal'
        WordWrap = True
      end
      object Label5: TLabel
        Left = 56
        Top = 56
        Width = 249
        Height = 13
        AutoSize = False
        Caption = 'Made for the Quorvel project, to browse,'
        WordWrap = True
      end
      object Label6: TLabel
        Left = 56
        Top = 70
        Width = 249
        Height = 13
        AutoSize = False
        Caption = 'drive and script the IDE from inside it.'
        WordWrap = True
      end
      object Label7: TLabel
        Left = 56
        Top = 96
        Width = 361
        Height = 41
        AutoSize = False
        Caption = 'BCB3 design-time packages give you direct access to the components in the IDE itself. You can get programmatic access to the TMenuItems, TForms, TPropertyInspector that make up BCB3 and invoke their methods.'
        WordWrap = True
      end
      object Label8: TLabel
        Left = 56
        Top = 144
        Width = 361
        Height = 41
        AutoSize = False
        Caption = 'On the first page of this expert, the components that make up the IDE are displayed in the list box to the left sort of like a directory dialog. Single-click on a subcomponent to inspect it; click on the .. to go back up a level.'
        WordWrap = True
      end
      object Label9: TLabel
        Left = 56
        Top = 192
        Width = 361
        Height = 33
        AutoSize = False
        Caption = 'Buttons at the top let you invoke the Click() method in TMenuItems or TButtons, and read and set certain limited properties.'
        WordWrap = True
      end
      object Label10: TLabel
        Left = 56
        Top = 232
        Width = 361
        Height = 41
        AutoSize = False
        Caption = 'ASYNCHRONOUS: Some dialogs, like File|New and Project|Options, are modal. If you still want to be able to play with the Quorvel window, you must check the Asynchronous checkbox before starting them.'
        WordWrap = True
      end
      object Label11: TLabel
        Left = 56
        Top = 280
        Width = 361
        Height = 41
        AutoSize = False
        Caption = 'Do be careful! Just as you can screw up your current project from within the IDE, so too you can screw it up using this program. Make sure you have saved anything important before playing with Quorvel.'
        WordWrap = True
      end
    end
  end
end
