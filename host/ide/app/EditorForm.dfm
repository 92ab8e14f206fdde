object CodeEditor: TEditorForm
  Left = 224
  Top = 128
  Width = 560
  Height = 420
  Caption = 'Unit1.cpp'
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Color = clWindowText
  Font.Charset = DEFAULT_CHARSET
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object SearchLabel: TLabel
    Left = 8
    Top = 8
    Width = 28
    Height = 13
    AutoSize = False
    Caption = 'Find:'
  end
  object SearchEdit: TEdit
    Left = 40
    Top = 4
    Width = 200
    Height = 21
    TabOrder = 0
    OnKeyDown = SearchEditKeyDown
  end
  object FindButton: TButton
    Left = 244
    Top = 4
    Width = 69
    Height = 21
    Caption = 'Find Next'
    TabOrder = 1
    OnClick = FindButtonClick
  end
  object FindStatus: TLabel
    Left = 320
    Top = 8
    Width = 224
    Height = 13
    AutoSize = False
    Caption = ''
  end
  object EditorPages: TPageControl
    Left = 0
    Top = 32
    Width = 552
    Height = 24
    ActivePage = Unit1Page
    TabOrder = 2
    OnChange = EditorPagesChange
    object Unit1Page: TUnitPage
      Caption = 'Unit1.cpp'
    end
  end
  object SourceMemo: TMemo
    Left = 0
    Top = 56
    Width = 552
    Height = 318
    ScrollBars = ssBoth
    WordWrap = False
    TabOrder = 3
    OnChange = SourceMemoChange
    Lines.Strings = (
      '//---------------------------------------------------------------------------'
      '#include <vcl.h>'
      '#pragma hdrstop'
      ''
      '#include "Unit1.h"'
      '//---------------------------------------------------------------------------'
      '#pragma package(smart_init)'
      '#pragma resource "*.dfm"'
      'TForm1 *Form1;'
      '//---------------------------------------------------------------------------'
      '__fastcall TForm1::TForm1(TComponent* Owner)'
      '    : TForm(Owner)'
      '{'
      '}'
      '//---------------------------------------------------------------------------')
  end
  object StatusBar: TStatusBar
    Left = 0
    Top = 374
    Width = 552
    Height = 19
    Align = alBottom
  end
end
