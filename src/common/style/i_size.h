#pragma once
#include <QMargins>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

class QWidget;
class QFont;
class QTextLayout;

// Where on a box a point is taken (the nine alignments).
enum class IAlignment { topLeft, topCenter, topRight, centerLeft, center, centerRight, bottomLeft, bottomCenter, bottomRight };

// Layout constants, in logical pixels, and a few measurements of the screen and of text.
class ISize {
public:
    static constexpr double tabWidth = 100;
    static constexpr double tabHeight = 60;
    static constexpr double bill_margin_lr = 20;
    static constexpr double gap_x = 8, gap_y = 8, gap_lr = 8, gap_tb = 8, radius = 8;
    static constexpr double s_main_margin = 16, padding_lr = 16, padding_tb = 16, margin_lr = 16, margin_tb = 16,
                            gap_x_16w = 16, gap_y_16h = 16;
    static constexpr double gap_x_10w = 10, gap_y_10h = 10;
    static constexpr double s_cell_height = 56;
    static constexpr double s_button_height = 48, s_search_bar_height = 48;
    static constexpr double keyboard_big_with = 104, keyboard_big_height = 68;
    static constexpr double keyboard_big_margin_w = 6, keyboard_big_margin_h = 6, keyboard_big_radius = 6;
    static constexpr double keyboard_small_with = 80, keyboard_small_height = 50;
    static constexpr double keyboard_small_margin_w = 4, keyboard_small_margin_h = 4, keyboard_small_radius = 4;

    static QSizeF tabletSize();
    // The main window's size chosen at start-up is set by the start-up code.
    static void setTabletSize(const QSizeF &size);
    static QMargins getBillPadding();

    // The desktop has no bottom safe area; the inset is kept as a measurement for other screens
    // (the context is not read).
    static double bottomSafeAreaHeight(const QWidget *context = nullptr);
    static bool bottomIsHasSafeArea(const QWidget *context = nullptr);

    // The natural size of a text in a font (longest line as width), for measuring.
    static QSizeF textPainter(const QFont &font, const QString &text, std::optional<int> maxLines = std::nullopt);
    // Insets that centre one line of the font vertically in a field of that height.
    static QMarginsF textFieldContentPadding(const QFont &font, double height);
    // A point of a box already in screen coordinates.
    static QPointF framePosition(IAlignment alignment, const QRectF &screenBox, double offsetVertical = 0);

    // These read a control's screen and box; their bodies live with the widgets
    // (ui/view/style/i_size_view.cpp).
    // The width of the current screen: the control's, else the one the main navigator's current
    // page is on (the primary screen only while there is no navigator).
    static double contentWidth(const QWidget *context = nullptr);
    // Half the current screen's height (found as contentWidth finds it): the tallest bottom sheet.
    static double maxSheetViewHeight(const QWidget *context = nullptr);
    // A point of the control's box in screen coordinates; without a control, of an empty box at 0,0.
    static QPointF findRenderObjectFramePosition(IAlignment alignment, const QWidget *context,
                                                 double offsetVertical = 0);
};
