#include "ui/pages/user_center/user/login_register/common/view/login_text_field.h"

#include "common/style/i_colors.h"
#include "common/style/i_set.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/textfield/i_text_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QDebug>
#include <QIcon>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <cmath>

LoginTextField::LoginTextField(LoginTextFieldArgs args, QWidget *parent) : QWidget(parent), _args(std::move(args))
{
    setObjectName(_args.key.isEmpty() ? QStringLiteral("LoginTextField") : _args.key);
    // The box is 56 high; the margin lies around it.
    setFixedHeight(56 + _args.margin.top() + _args.margin.bottom());
    const int fontPx = ISet::isChineseFamily() ? 18 : 15;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(_args.margin);
    row->setSpacing(0);
    {
        // Always there and tappable: an empty prefix text still leaves its 16-wide inset.
        _prefix = new QPushButton;
        _prefix->setObjectName(QStringLiteral("prefix"));
        _prefix->setFlat(true);
        _prefix->setCursor(Qt::PointingHandCursor);
        _prefix->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding); // the field's full height: the mark centres in it
        _prefix->setStyleSheet(QStringLiteral("QPushButton { border: none; font-size: %1px; font-weight: 500;"
                                              " padding: 0 0 0 16px; text-align: left; }")
                                   .arg(fontPx));
        if (_args.key == QLatin1String("prefixCCode")) {
            _dropdown = IImage::assetSvg(QStringLiteral("icon_dropdown"), {.size = QSizeF(12, 12)}, _prefix);
            _dropdown->setObjectName(QStringLiteral("icon_dropdown"));
            _dropdown->setFixedSize(12, 12);
            _dropdown->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        setPrefixText(_args.prefixText);
        connect(_prefix, &QPushButton::clicked, this, [this] {
            if (_args.prefixTap)
                _args.prefixTap();
        });
        row->addWidget(_prefix);
    }
    _edit = new ITextController;
    _edit->setText(_args.initialText);
    _edit->setObjectName(QStringLiteral("input"));
    _edit->setPlaceholderText(_args.hint);
    _edit->setAccessibleName(_args.hint);
    // No length limit on the line itself: it would cut a paste before the filter drops its letters.
    _edit->setFrame(false);
    _edit->setReadOnly(_args.cellStatus != CellStatus::enable);
    _edit->setCaret(IColors::c_main_default());
    {
        QPalette pal = _edit->palette();
        pal.setColor(QPalette::PlaceholderText, IColors::c_text_hint());
        _edit->setPalette(pal);
    }
    // A hidden password shows "•" (U+2022) at the text's size: the style's own mask is a large "●".
    _edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; font-size: %1px;"
                                        " font-weight: 500; selection-background-color: %2;"
                                        " lineedit-password-character: 8226; }")
                             .arg(fontPx)
                             .arg(IColors::c_main_default().name()));
    if (_args.obscure)
        _edit->setEchoMode(QLineEdit::Password);
    _edit->installEventFilter(this);
    row->addWidget(_edit, 1);
    // The circled cancel mark, grey, 20, centred in a 42-wide box of the field's full height.
    _clear = new QPushButton;
    _clear->setObjectName(QStringLiteral("clear"));
    _clear->setAccessibleName(QStringLiteral("清除"));
    _clear->setFlat(true);
    _clear->setFixedWidth(42);
    _clear->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    _clear->setFocusPolicy(Qt::NoFocus);
    _clear->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; }"));
    _clear->setIcon(QIcon(IImage::renderedSvg(QStringLiteral("icon_cancel_circle"), QSize(40, 40), IColors::c_text_gray())));
    _clear->setIconSize(QSize(20, 20));
    _clear->hide();
    // The suffix area: the clear button, then the suffix, right-aligned.
    _suffixArea = new QWidget;
    _suffixArea->setObjectName(QStringLiteral("suffixArea"));
    _suffixArea->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto *area = new QHBoxLayout(_suffixArea);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    area->addStretch(1);
    area->addWidget(_clear);
    row->addWidget(_suffixArea);
    if (_args.suffix) {
        // The suffix keeps its own size, at the right end of a box of the suffix width.
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("suffixBox"));
        box->setFixedWidth(_args.suffixWidth);
        box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        auto *boxRow = new QHBoxLayout(box);
        boxRow->setContentsMargins(0, 0, 0, 0);
        boxRow->setSpacing(0);
        boxRow->addStretch(1);
        boxRow->addWidget(_args.suffix, 0, Qt::AlignRight | Qt::AlignVCenter);
        area->addWidget(box);
    }
    buildSuffixArea();
    if (_args.controllerCreated)
        _args.controllerCreated(_edit);
    if (_args.focusNodeCreated)
        _args.focusNodeCreated(_edit);
    connect(_edit, &QLineEdit::textEdited, this, [this](const QString &t) {
        const QString kept = filtered(t, _args.keyboard).left(_args.maxLength);
        if (kept != t) {
            const int pos = std::min<int>(_edit->cursorPosition(), kept.size());
            _edit->setText(kept);
            _edit->setCursorPosition(pos);
        }
        changed(kept);
    });
    connect(_edit, &QLineEdit::returnPressed, this, [this] {
        MineLogUtil::log("编辑完成:");
        _edit->clearFocus();
        MineLogUtil::log("提交:");
        _edit->clearFocus();
        IKeyboard::hide();
        if (_args.onSubmit)
            _args.onSubmit(_edit->text());
    });
    connect(_clear, &QPushButton::clicked, this, [this] {
        _edit->clear();
        if (_args.onChange)
            _args.onChange(QString());
        updateClear();
        if (_args.obscure || _args.keyboard == LoginKeyboard::visiblePassword) {
            _edit->clearFocus();
            QTimer::singleShot(100, _edit, [e = _edit] { e->setFocus(); });
        }
    });
}

LoginTextField::~LoginTextField()
{
    qDebug() << "ILoginTextField";
}

QLineEdit *LoginTextField::edit() const
{
    return _edit;
}

void LoginTextField::paintEvent(QPaintEvent *)
{
    // Filled F1F5F9 with a border of the same colour, in every focus state.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(IColors::c_line(), 1));
    p.setBrush(IColors::c_line());
    p.drawRoundedRect(QRectF(boxRect()).adjusted(0.5, 0.5, -0.5, -0.5), _args.cornerRadius, _args.cornerRadius);
}

QString LoginTextField::filtered(const QString &text, LoginKeyboard keyboard)
{
    QString out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (keyboard == LoginKeyboard::phone || keyboard == LoginKeyboard::number) {
            if (u >= '0' && u <= '9')
                out += c;
        } else if (keyboard == LoginKeyboard::visiblePassword) {
            if (u < 0x4E00 || u > 0x9FA5)
                out += c;
        } else {
            out += c;
        }
    }
    return out;
}

void LoginTextField::setObscure(bool on)
{
    _args.obscure = on;
    _edit->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

void LoginTextField::setPrefixText(const QString &text)
{
    if (!_prefix)
        return;
    _args.prefixText = text;
    _prefix->setText(text);
    // Inset 16, the text, 16 more; the drop-down mark (5 apart, 12 wide) adds another 16.
    _prefix->ensurePolished();
    const int textWidth = text.isEmpty() ? 0 : _prefix->fontMetrics().horizontalAdvance(text);
    const int base = text.isEmpty() ? 16 : 16 + textWidth + 16;
    _prefix->setFixedWidth(base + (_dropdown ? 16 : 0));
    if (_dropdown)
        _dropdown->move(16 + textWidth + 5, (56 - 12) / 2); // the box's height is fixed
}

void LoginTextField::changed(const QString &text)
{
    // A password, and the one-time code that signs in as well as one, never reach the log.
    const bool secret = _args.obscure || _args.keyboard == LoginKeyboard::visiblePassword
                        || _args.key == QLatin1String("suffixVCode");
    if (!secret)
        MineLogUtil::log(QStringLiteral("输入的内容: ") + text);
    updateClear();
    if (_args.onChange)
        _args.onChange(text);
}

void LoginTextField::updateClear(std::optional<bool> hasFocus)
{
    const bool focus = hasFocus.value_or(_edit->hasFocus());
    const bool shown = _args.key != QLatin1String("suffixVCode") && focus && !_edit->text().isEmpty();
    if (shown == _clearShown)
        return;
    _clearShown = shown;
    buildSuffixArea();
}

void LoginTextField::buildSuffixArea()
{
    _clear->setVisible(_clearShown);
    const double total = suffixAreaWidth();
    // A tenth of a unit holds no whole pixel: the area keeps one, so the text never runs under it.
    _suffixArea->setFixedWidth(int(std::ceil(total)));
    MineLogUtil::log(QStringLiteral("totalWidth totalWidth: ") + QString::number(total));
}

double LoginTextField::suffixAreaWidth() const
{
    return (_clearShown ? 42.0 : 0.1) + (_args.suffix ? _args.suffixWidth : 0);
}

bool LoginTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool focus = event->type() == QEvent::FocusIn;
        MineLogUtil::log(QStringLiteral("焦点: ") + (focus ? "true" : "false"));
        updateClear(focus);
        if (_args.focusStatus)
            _args.focusStatus(focus, _edit->text());
    }
    if (watched == _edit && event->type() == QEvent::MouseButtonRelease) {
        // A tap on the text: the focus 0.1 s later and, the field being editable, the touch keyboard back.
        MineLogUtil::log("提交:  onTap");
        QTimer::singleShot(100, _edit, [edit = _edit] { edit->setFocus(Qt::MouseFocusReason); });
        if (_edit->isEnabled() && !_edit->isReadOnly())
            IKeyboard::restoreLastKeyboard();
    }
    return QWidget::eventFilter(watched, event);
}
