#pragma once
// The desktop list-beside-detail page (activities, members): on the light blue page, the white
// list panel on the left with its search row, and the detail panel on the right whose body is a
// stack of the loading view and the scrolled content over a line and the bottom bar's host.
#include <QString>
#include <functional>

class QHBoxLayout;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

// A white panel named name over a column without margins or spacing; extraStyle is added to its
// style. The panels of these pages and of the bill editors are made of it.
struct HDWhiteColumn {
    QWidget *panel = nullptr;
    QVBoxLayout *col = nullptr;
};
HDWhiteColumn hdWhiteColumn(QWidget *parent, const QString &name, const QString &extraStyle = QString());

struct HDListDetailFrame {
    QHBoxLayout *row = nullptr;
    QWidget *left = nullptr;
    QVBoxLayout *leftCol = nullptr;
    QHBoxLayout *searchRow = nullptr; // added to leftCol by the page once it is filled
    QWidget *right = nullptr;
    QVBoxLayout *rightCol = nullptr;
};

// The page and its list panel. name is the page's object name, panels the prefix of the panels'
// names ("memberDetail" gives "memberDetailLeft" and "memberDetailRight").
HDListDetailFrame hdListDetailFrame(QWidget *page, const QString &name, const QString &panels);
// The detail panel, made once the list panel is filled; rightStyle is added to its style.
void hdListDetailRight(HDListDetailFrame &frame, QWidget *page, const QString &panels, const QString &rightStyle = QString());

struct HDDetailBody {
    QStackedWidget *stack = nullptr; // 0 the loading view, 1 the content
    QWidget *loading = nullptr;
    QScrollArea *scroll = nullptr;
    QVBoxLayout *bottomHost = nullptr;
    QWidget *body = nullptr;   // the scrolled content shown now
    QWidget *bottom = nullptr; // the bottom bar shown now

    void setLoading(bool on);
    bool isLoading() const;
    // New content and bottom bar (made on the content's page); the old ones go.
    void setContent(QWidget *content, const std::function<QWidget *(QWidget *parent)> &makeBottom);
};

// Adds the body to the right panel's column; loading makes the loading view on the stack.
HDDetailBody hdDetailBody(QWidget *right, QVBoxLayout *rightCol, const std::function<QWidget *(QWidget *stack)> &loading);
