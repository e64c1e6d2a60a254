#pragma once
// "/choose_ccode": the searchable, indexed list of calling codes.
#include "router/router_arguments.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class ChooseCCodeLogic;
class QLineEdit;
class QListWidget;
class QLabel;
class QVBoxLayout;
class Route;

class ChooseCCodePage : public QWidget {
    Q_OBJECT
public:
    explicit ChooseCCodePage(const SendArguments &arguments, QWidget *parent = nullptr);

    // The desktop chooser: a half-screen panel; onChoose hears of a choice.
    static Route *show(const SendArguments &arguments, std::function<void(const PopArguments &)> onChoose);
    // Arguments as the phone fields open the chooser.
    static SendArguments arguments(bool isNeedStore, ITransition transition = ITransition::push);

    void rebuild();
    void chooseRow(int index);
    QListWidget *list() const { return _list; }
    QLineEdit *search() const { return _search; }

private:
    SendArguments _arguments;
    QPointer<ChooseCCodeLogic> _logic;
    QLineEdit *_search;
    QListWidget *_list;
    QLabel *_empty;
    QVBoxLayout *_index;
};
