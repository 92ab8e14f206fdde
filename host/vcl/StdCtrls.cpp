// TButton, TCheckBox and TLabel. The edits are in StdEdits.cpp, the list box in ListBox.cpp.
#include "StdCtrls.h"

#include "Forms.h"

// Implements a push button, a check box and a label as thin layers over the Windows BUTTON and
// STATIC window classes. Each class publishes its properties and events by name, turns its fields
// into window styles in CreateParams, and answers the messages it cares about in WndProc, leaving
// the rest to its base class. The fields hold the state, so a property can be set before a window
// exists and survives the window being recreated. Setters return early on an unchanged value,
// store a new one, and only then bring the window, the size or the picture up to date.
static const char* const kAlignmentNames[] = {"taLeftJustify", "taRightJustify", "taCenter"};

// ---- TButton ----

IMPLEMENT_CLASS(TButton, TWinControl)
PUBLISHED_PROPERTY(TButton, "Caption", tkLString, &TButton::GetCaption, &TButton::SetCaption);
PUBLISHED_PROPERTY(TButton, "Cancel", tkBoolean, &TButton::GetCancel, &TButton::SetCancel);
PUBLISHED_PROPERTY(TButton, "Default", tkBoolean, &TButton::GetDefault, &TButton::SetDefault);
PUBLISHED_PROPERTY(TButton, "Font", tkClass, &TButton::GetFont, nullptr);
PUBLISHED_PROPERTY(TButton, "ModalResult", tkInteger, &TButton::GetModalResult, &TButton::SetModalResult);
PUBLISHED_PROPERTY(TButton, "ParentFont", tkBoolean, &TButton::GetParentFont, &TButton::SetParentFont);
PUBLISHED_PROPERTY(TButton, "TabOrder", tkInteger, &TButton::GetTabOrder, &TButton::SetTabOrder);
PUBLISHED_PROPERTY(TButton, "TabStop", tkBoolean, &TButton::GetTabStop, &TButton::SetTabStop);
PUBLISHED_EVENT(TButton, "OnClick", &TButton::OnClick);
PUBLISHED_EVENT(TButton, "OnEnter", &TButton::OnEnter);
PUBLISHED_EVENT(TButton, "OnExit", &TButton::OnExit);
PUBLISHED_EVENT(TButton, "OnKeyDown", &TButton::OnKeyDown);
PUBLISHED_EVENT(TButton, "OnKeyPress", &TButton::OnKeyPress);
PUBLISHED_EVENT(TButton, "OnKeyUp", &TButton::OnKeyUp);

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner)
{
    FWidth = 75;
    FHeight = 25;
    FTabStop = true;
    FParentColor = true;
}

void TButton::Click()
{
    // The form's result is set before OnClick runs, so a handler finds it in place and can still
    // replace it. The assignment is unconditional: a button left at mrNone passes mrNone to the
    // form.
    if (TCustomForm* Form = GetParentForm(this))
        Form->SetModalResult(FModalResult);
    TWinControl::Click();
}

void TButton::SetDefault(bool Value)
{
    if (FDefault == Value)
        return;
    FDefault = Value;
    // The style can be switched on a live window, so no recreation is needed; TRUE asks for a
    // redraw. Without a window the field is enough, because CreateParams reads it.
    if (HandleAllocated())
        SendMessageA(FHandle, BM_SETSTYLE, Value ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    Params.WinClassName = "BUTTON";
    Params.Style |= FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::WndProc(TMessage& Message)
{
    // Every CN_COMMAND is answered here and never reaches the base class; notifications other than
    // BN_CLICKED are dropped with a result of 0.
    if (Message.Msg == CN_COMMAND) {
        if (HIWORD(Message.WParam) == BN_CLICKED)
            Click();
        Message.Result = 0;
        return;
    }
    TWinControl::WndProc(Message);
}

// ---- TCheckBox ----

IMPLEMENT_CLASS(TCheckBox, TWinControl)
PUBLISHED_ENUM_PROPERTY(TCheckBox, "Alignment", tkEnumeration, &TCheckBox::GetAlignment,
                        &TCheckBox::SetAlignment, kAlignmentNames);
PUBLISHED_PROPERTY(TCheckBox, "Caption", tkLString, &TCheckBox::GetCaption, &TCheckBox::SetCaption);
PUBLISHED_PROPERTY(TCheckBox, "Checked", tkBoolean, &TCheckBox::GetChecked, &TCheckBox::SetChecked);
PUBLISHED_INT_IDENT_PROPERTY(TCheckBox, "Color", &TCheckBox::GetColor, &TCheckBox::SetColor, IdentToColor,
                             ColorToIdent);
PUBLISHED_PROPERTY(TCheckBox, "Font", tkClass, &TCheckBox::GetFont, nullptr);
PUBLISHED_PROPERTY(TCheckBox, "ParentColor", tkBoolean, &TCheckBox::GetParentColor, &TCheckBox::SetParentColor);
PUBLISHED_PROPERTY(TCheckBox, "ParentFont", tkBoolean, &TCheckBox::GetParentFont, &TCheckBox::SetParentFont);
PUBLISHED_PROPERTY(TCheckBox, "TabOrder", tkInteger, &TCheckBox::GetTabOrder, &TCheckBox::SetTabOrder);
PUBLISHED_PROPERTY(TCheckBox, "TabStop", tkBoolean, &TCheckBox::GetTabStop, &TCheckBox::SetTabStop);
PUBLISHED_EVENT(TCheckBox, "OnClick", &TCheckBox::OnClick);
PUBLISHED_EVENT(TCheckBox, "OnEnter", &TCheckBox::OnEnter);
PUBLISHED_EVENT(TCheckBox, "OnExit", &TCheckBox::OnExit);
PUBLISHED_EVENT(TCheckBox, "OnKeyDown", &TCheckBox::OnKeyDown);
PUBLISHED_EVENT(TCheckBox, "OnKeyPress", &TCheckBox::OnKeyPress);
PUBLISHED_EVENT(TCheckBox, "OnKeyUp", &TCheckBox::OnKeyUp);

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner)
{
    FWidth = 97;
    FHeight = 17;
    FTabStop = true;
    FParentColor = true;
}

void TCheckBox::SetChecked(bool Value)
{
    if (FChecked == Value)
        return;
    // Stored before the message and Click, because a handler may call SetChecked again. If it sets
    // false during a change to true, the nested call stores false, updates the box and runs Click
    // once more. BM_SETCHECK itself sends no BN_CLICKED, so the update does not come back as a
    // click.
    FChecked = Value;
    if (HandleAllocated())
        SendMessageA(FHandle, BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0);
    if (!IsLoading())
        Click();
}

void TCheckBox::SetAlignment(TAlignment Value)
{
    if (FAlignment == Value)
        return;
    FAlignment = Value;
    // The side of the caption is a style bit chosen in CreateParams, so the window is made anew;
    // CreateWnd then restores the check mark.
    RecreateWnd();
}

void TCheckBox::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    Params.WinClassName = "BUTTON";
    // Not BS_AUTOCHECKBOX: the box is toggled here, so the state, the window and
    // OnClick never disagree, whichever way the click came.
    Params.Style |= BS_CHECKBOX;
    // Only taLeftJustify moves the caption to the left of the box; taCenter gives the same layout
    // as taRightJustify.
    if (FAlignment == taLeftJustify)
        Params.Style |= BS_LEFTTEXT;
}

void TCheckBox::CreateWnd()
{
    TWinControl::CreateWnd();
    // A new BUTTON window starts unchecked, so the stored state is sent once the handle exists.
    // This goes straight to the window and runs no Click.
    SendMessageA(FHandle, BM_SETCHECK, FChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TCheckBox::WndProc(TMessage& Message)
{
    if (Message.Msg == CN_COMMAND) {
        Message.Result = 0;
        if (HIWORD(Message.WParam) == BN_CLICKED)
            SetChecked(!FChecked);
        return;
    }
    TWinControl::WndProc(Message);
}

// ---- TLabel ----

IMPLEMENT_CLASS(TLabel, TGraphicControl)
PUBLISHED_ENUM_PROPERTY(TLabel, "Alignment", tkEnumeration, &TLabel::GetAlignment, &TLabel::SetAlignment,
                        kAlignmentNames);
PUBLISHED_PROPERTY(TLabel, "AutoSize", tkBoolean, &TLabel::GetAutoSize, &TLabel::SetAutoSize);
PUBLISHED_PROPERTY(TLabel, "Caption", tkLString, &TLabel::GetCaption, &TLabel::SetCaption);
PUBLISHED_INT_IDENT_PROPERTY(TLabel, "Color", &TLabel::GetColor, &TLabel::SetColor, IdentToColor, ColorToIdent);
PUBLISHED_PROPERTY(TLabel, "Font", tkClass, &TLabel::GetFont, nullptr);
PUBLISHED_PROPERTY(TLabel, "ParentColor", tkBoolean, &TLabel::GetParentColor, &TLabel::SetParentColor);
PUBLISHED_PROPERTY(TLabel, "ParentFont", tkBoolean, &TLabel::GetParentFont, &TLabel::SetParentFont);
PUBLISHED_PROPERTY(TLabel, "ShowAccelChar", tkBoolean, &TLabel::GetShowAccelChar, &TLabel::SetShowAccelChar);
PUBLISHED_PROPERTY(TLabel, "Transparent", tkBoolean, &TLabel::GetTransparent, &TLabel::SetTransparent);
PUBLISHED_PROPERTY(TLabel, "WordWrap", tkBoolean, &TLabel::GetWordWrap, &TLabel::SetWordWrap);
PUBLISHED_EVENT(TLabel, "OnClick", &TLabel::OnClick);
PUBLISHED_EVENT(TLabel, "OnDblClick", &TLabel::OnDblClick);

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    FWidth = 65;
    FHeight = 17;
}

void TLabel::SetAlignment(TAlignment Value)
{
    if (FAlignment == Value)
        return;
    FAlignment = Value;
    RecreateWnd();
}

void TLabel::SetAutoSize(bool Value)
{
    if (FAutoSize == Value)
        return;
    // Switching AutoSize off leaves the label at its current size, since AdjustBounds then returns
    // at once.
    FAutoSize = Value;
    AdjustBounds();
}

void TLabel::SetWordWrap(bool Value)
{
    if (FWordWrap == Value)
        return;
    FWordWrap = Value;
    // Wrapping affects both the window style and the measured size, hence both calls. The wrapped
    // text is fitted to the width the label has at this moment.
    RecreateWnd();
    AdjustBounds();
}

void TLabel::SetTransparent(bool Value)
{
    if (FTransparent == Value)
        return;
    FTransparent = Value;
    // A repaint is enough: transparency only decides which brush WndProc returns.
    Invalidate();
}

void TLabel::SetShowAccelChar(bool Value)
{
    if (FShowAccelChar == Value)
        return;
    FShowAccelChar = Value;
    RecreateWnd();
    AdjustBounds();
}

void TLabel::Loaded()
{
    TGraphicControl::Loaded();
    // AdjustBounds does nothing while the form is loading, so the label is fitted here, when
    // caption, font, width and wrapping have all been read.
    AdjustBounds();
}

void TLabel::TextChanged()
{
    AdjustBounds();
}

void TLabel::FontChanged()
{
    TGraphicControl::FontChanged();
    AdjustBounds();
}

// With AutoSize the label takes the size of its text; a wrapping label keeps its
// width and takes the height its lines need. A right-aligned label keeps its right edge.
void TLabel::AdjustBounds()
{
    if (!FAutoSize || IsLoading() || IsDestroying())
        return;
    // Measuring on the screen's DC works even when the label has no window yet.
    HDC DC = GetDC(nullptr);
    HGDIOBJ Old = SelectObject(DC, FFont.GetHandle());
    AnsiString Text = GetText();
    // The added space gives an empty caption the height of one line, and gives a trailing '&' a
    // character to mark. It affects the measurement only, not the caption.
    if (Text.empty() || (FShowAccelChar && Text.back() == '&'))
        Text += " ";
    // Without wrapping, 0x7FFF stands in for unlimited width, so only line breaks in the text
    // start a new line.
    RECT R{0, 0, FWordWrap ? FWidth : 0x7FFF, 0};
    UINT Flags = DT_CALCRECT | DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0) | (FShowAccelChar ? 0 : DT_NOPREFIX);
    DrawTextA(DC, Text.c_str(), static_cast<int>(Text.size()), &R, Flags);
    // The old font goes back before the DC is released, so the label's font is not left selected
    // in it.
    SelectObject(DC, Old);
    ReleaseDC(nullptr, DC);
    int Left = FLeft;
    // DT_CALCRECT can widen the rectangle for a word longer than the line, so a wrapping label
    // uses its own width, not the measured one.
    const int W = FWordWrap ? FWidth : R.right - R.left;
    // With FLeft 100, FWidth 65 and a new width of 40, Left becomes 125 and the right edge stays
    // at 165.
    if (FAlignment == taRightJustify && !FWordWrap)
        Left = FLeft + FWidth - W;
    SetBounds(Left, FTop, W, R.bottom - R.top);
}

void TLabel::CreateParams(TCreateParams& Params)
{
    TGraphicControl::CreateParams(Params);
    Params.WinClassName = "STATIC";
    // SS_NOTIFY: the label takes mouse clicks (OnClick) instead of letting them through.
    Params.Style |= SS_NOTIFY;
    switch (FAlignment) {
    case taCenter:
        Params.Style |= SS_CENTER;
        break;
    case taRightJustify:
        Params.Style |= SS_RIGHT;
        break;
    default:
        // SS_LEFT breaks lines at words; SS_LEFTNOWORDWRAP clips them at the label's edge.
        Params.Style |= FWordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP;
        break;
    }
    // Must agree with DT_NOPREFIX in AdjustBounds, or the text would be measured with different
    // '&' handling than it is drawn with.
    if (!FShowAccelChar)
        Params.Style |= SS_NOPREFIX;
}

void TLabel::WndProc(TMessage& Message)
{
    if (Message.Msg == CN_CTLCOLORSTATIC) {
        HDC DC = reinterpret_cast<HDC>(Message.WParam);
        SetTextColor(DC, ColorToRGB(FFont.GetColor()));
        SetBkMode(DC, TRANSPARENT);
        // A transparent label is not see-through: it fills its background with the parent's
        // colour, and falls back to its own colour when it has no parent. The returned brush does
        // the filling, while the TRANSPARENT mode keeps the text from painting its own background
        // over it.
        TColor Back = (FTransparent && FParent) ? FParent->GetColor() : FColor;
        Message.Result = reinterpret_cast<LRESULT>(ColorBrush(Back));
        return;
    }
    TGraphicControl::WndProc(Message);
}
