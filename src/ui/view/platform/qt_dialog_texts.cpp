/*
 * Watches the whole application for file dialogs being shown and slips a proxy model between each
 * dialog and its file system model. The proxy rewrites only the displayed text of the size, type
 * and date columns; rows, order and the file name stay as the source has them. The header is then
 * resized to suit the new texts.
 */
#include "ui/view/platform/qt_dialog_texts.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace {

// The columns of QFileSystemModel.
enum Column { name = 0, size = 1, type = 2, modified = 3 };

class LocalFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Icons, alignment and the other roles pass through untouched, as does the name column.
        if (role != Qt::DisplayRole || index.column() == name)
            return QIdentityProxyModel::data(index, role);
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (!files)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        // A default-built QLocale follows QLocale::setDefault, so that has to be set for these
        // texts to change.
        const QLocale locale; // the program's, not the machine's
        switch (index.column()) {
        case size:
            return info.isDir() ? QString() : locale.formattedDataSize(info.size());
        case type:
            // Tested before isDir because a root is a directory too: in the other order "C:/"
            // would read as a folder.
            if (info.isRoot())
                return QStringLiteral("驱动器");
            if (info.isDir())
                return QStringLiteral("文件夹");
            return QIdentityProxyModel::data(index, role);
        case modified:
            return locale.toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

class DialogWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *dialog = qobject_cast<QFileDialog *>(watched))
                QtDialogTexts::apply(dialog);
        // The event is only observed; the dialog must still receive its own Show.
        return false;
    }
};

} // namespace

void QtDialogTexts::apply(QFileDialog *dialog)
{
    // A dialog shown again already has its proxy, and one that came with its own keeps it.
    if (!dialog || dialog->proxyModel())
        return;
    dialog->setProxyModel(new LocalFileColumns(dialog));
    // The name takes what is left; size, type and date are never cut in the dialog's small width.
    if (auto *tree = dialog->findChild<QTreeView *>()) {
        QHeaderView *header = tree->header();
        // While this is on, the last section takes the spare width whatever its resize mode, and
        // the date column would compete with the name.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(name, QHeaderView::Stretch);
        for (int column : {size, type, modified})
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

void QtDialogTexts::install()
{
    static DialogWatch *watch = nullptr;
    // Without an application object the pointer stays null, so a later call can still install the
    // watch.
    if (watch || !qApp)
        return;
    watch = new DialogWatch(qApp);
    qApp->installEventFilter(watch);
}
