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
        TabWidth = 48
        OnClick = PropertyListClick
        Items.Strings = (
          'ActiveControl'#9''
          'BorderStyle'#9'bsSizeable'
          'Caption'#9'Form1'
          'ClientHeight'#9'273'
          'ClientWidth'#9'427'
          'Color'#9'clBtnFace'
          'Height'#9'300'
          'Left'#9'200'
          'Name'#9'Form1'
          'Position'#9'poDesigned'
          'Top'#9'108'
          'Visible'#9'False'
          'Width'#9'435')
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
        TabWidth = 48
        OnDblClick = EventListDblClick
        Items.Strings = (
          'OnActivate'#9''
          'OnClick'#9''
          'OnClose'#9''
          'OnCreate'#9'FormCreate'
          'OnDblClick'#9''
          'OnDeactivate'#9''
          'OnHide'#9''
          'OnKeyDown'#9''
          'OnResize'#9''
          'OnShow'#9'')
      end
    end
  end
end
