object ObjectInspector: TInspectorForm
  Left = 0
  Top = 128
  Width = 220
  Height = 420
  Caption = 'Object Inspector'
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Color = clWindowText
  Font.Charset = DEFAULT_CHARSET
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object ObjectEdit: TEdit
    Left = 4
    Top = 4
    Width = 204
    Height = 21
    ReadOnly = True
    TabOrder = 0
    Text = 'Form1: TForm1'
  end
  object InspectorPages: TPageControl
    Left = 4
    Top = 30
    Width = 204
    Height = 356
    ActivePage = PropertiesPage
    TabOrder = 1
    object PropertiesPage: TTabSheet
      Caption = 'Properties'
      object PropertyList: TListBox
        Left = 0
        Top = 0
        Width = 196
        Height = 300
        ItemHeight = 13
        TabOrder = 0
        OnClick = PropertyListClick
        Items.Strings = (
          'ActiveControl='
          'BorderStyle=bsSizeable'
          'Caption=Form1'
          'ClientHeight=273'
          'ClientWidth=427'
          'Color=clBtnFace'
          'Height=300'
          'Left=200'
          'Name=Form1'
          'Position=poDesigned'
          'Top=108'
          'Visible=False'
          'Width=435')
      end
      object ValueEdit: TEdit
        Left = 0
        Top = 304
        Width = 196
        Height = 21
        TabOrder = 1
        OnKeyDown = ValueEditKeyDown
      end
    end
    object EventsPage: TTabSheet
      Caption = 'Events'
      object EventList: TListBox
        Left = 0
        Top = 0
        Width = 196
        Height = 324
        ItemHeight = 13
        TabOrder = 0
        Items.Strings = (
          'OnActivate='
          'OnClick='
          'OnClose='
          'OnCreate=FormCreate'
          'OnDblClick='
          'OnDeactivate='
          'OnHide='
          'OnKeyDown='
          'OnResize='
          'OnShow=')
      end
    end
  end
end
