#pragma once
// The slots a search field fills when it is made (ISearchBar, ui/component/bar); the list's
// controller calls them to set the field's text or label. A call after the field has gone does
// nothing.
#include <QString>
#include <functional>

class ISearchBarController {
public:
    std::function<void(const QString &)> setLabelText;
    std::function<void(const QString &)> setText;
    std::function<void(bool)> setFirstResponder;
};
