#pragma once
// A tab's sub-pages in a stack, made again only when the tab's menu changes.
#include "ui/mainstay/i_menu.h"

#include <QList>
#include <QStackedWidget>
#include <functional>

// The marks of the menus, in order: two menus offer the same areas when these are equal.
inline QList<MenuMark> menuMarks(const QList<IMenu> &menus)
{
    QList<MenuMark> marks;
    marks.reserve(menus.size());
    for (const IMenu &m : menus)
        marks << m.mark;
    return marks;
}

enum class SubPagesFill { inPlace, hiddenWhileFilling };

// When the menus' marks differ from built, or the stack is empty: the stack's pages go, those of
// makePages() come in, page current is shown when it is in range, and built takes the marks.
// hiddenWhileFilling hides a shown stack while the pages go in, so only the current one is shown
// (and made).
inline void fillTabSubPages(QStackedWidget *stack, QList<MenuMark> &built, const QList<IMenu> &menus, int current,
                            const std::function<QList<QWidget *>()> &makePages, SubPagesFill fill = SubPagesFill::inPlace)
{
    const QList<MenuMark> marks = menuMarks(menus);
    if (marks == built && stack->count() > 0)
        return;
    built = marks;
    while (stack->count() > 0) {
        QWidget *old = stack->widget(0);
        stack->removeWidget(old);
        old->deleteLater();
    }
    const bool hide = fill == SubPagesFill::hiddenWhileFilling && stack->isVisible();
    if (hide)
        stack->hide();
    for (QWidget *page : makePages())
        stack->addWidget(page);
    if (current >= 0 && current < stack->count())
        stack->setCurrentIndex(current);
    if (hide)
        stack->show();
}
