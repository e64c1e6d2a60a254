#pragma once
// The goods search bar and the category choice at the start of a goods report's tool row. Each
// change of the text is kept and searched 300 ms after the last one (at once on submit); a scanned
// code becomes the search; the category manager picks the category. The controller gives
// searchText, changeSearch, scanned, setSearchFieldText, toChangeCategory and categoryName.
#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "common/utils/i_debounce.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/pages/func_module/scan/i_scan_code_logic.h"
#include "ui/pages/product/category/category_mange_view.h"
#include "ui/pages/report/common/report_views.h"

#include <QHBoxLayout>
#include <QPointer>
#include <functional>

struct ReportGoodsTools {
    ISearchBar *search = nullptr;
    ISelectiveCell *category = nullptr;
    std::function<void()> chooseCategory; // the category cell's tap, for setting the cell again
};

template <typename Logic>
ReportGoodsTools reportGoodsTools(Logic *logic, ISearchBarController *controller, int searchWidth, QHBoxLayout *tools,
                                  QWidget *parent)
{
    QPointer<Logic> guard(logic);
    ReportGoodsTools made;
    ISearchBarArgs sa;
    sa.controller = controller;
    sa.hintText = iTr(QStringLiteral("商品名称/条形码/简拼"));
    sa.text = logic->searchText();
    sa.suffixStyle = SuffixStyle::scan;
    sa.onChanged = [guard](const QString &t) {
        if (!guard)
            return;
        guard->searchText = t;
        IDebounce::debounceValueChange([guard, t] {
            if (guard)
                guard->changeSearch(t);
        });
    };
    sa.onSubmitted = [guard](const QString &t) {
        if (guard)
            guard->changeSearch(t);
    };
    sa.onScan = [guard] {
        IScanCodeDispatcher::scanCode([guard](const QString &code) {
            if (guard)
                guard->scanned(code);
        });
    };
    made.search = new ISearchBar(sa, parent);
    made.search->setFixedWidth(searchWidth);
    logic->setSearchFieldText = [controller](const QString &t) {
        if (controller->setText)
            controller->setText(t);
    };
    tools->addWidget(made.search);
    tools->addWidget(reportLabel(iTr(QStringLiteral("商品分类：")), 14, IColors::c_text_title(), false, parent));
    made.chooseCategory = [guard] {
        CategoryMangeView::show(
            [guard](const ICategoryPtr &c) {
                if (guard)
                    guard->toChangeCategory(c);
            },
            nullptr, false, true);
    };
    made.category = reportChoiceCell(logic->categoryName(), made.chooseCategory, false, parent);
    tools->addWidget(made.category);
    return made;
}
