object MessageView: TMessageViewForm
  Left = 224
  Top = 552
  Width = 560
  Height = 140
  BorderStyle = bsSizeToolWin
  Caption = 'Messages'
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Color = clWindowText
  Font.Charset = DEFAULT_CHARSET
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object MessageList: TListBox
    Left = 0
    Top = 0
    Width = 552
    Height = 113
    Align = alClient
    TabOrder = 0
    OnDblClick = MessageListDblClick
    OnKeyDown = MessageListKeyDown
  end
end
