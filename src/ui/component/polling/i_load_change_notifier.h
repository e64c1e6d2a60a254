#pragma once
#include <QObject>
#include <QString>

// Counts the finished requests of a page's first load and tells its listeners when all are back.
class ILoadChangeNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void needLoadApis(int count);
    void loadNext(const QString &label);

    bool isDone() const { return _done; }
    int total() const { return _total; }
    int index() const { return _index; }

signals:
    void changed();

private:
    bool _done = false;
    int _total = 0;
    int _index = 0;
};
