object Form1: TForm1
  Left = 200
  Caption = 'Hi'
  Visible = True
  inline Frame: TFrame1 [1]
    Anchors = [akLeft, akTop]
    Tag = -1
  end
end
