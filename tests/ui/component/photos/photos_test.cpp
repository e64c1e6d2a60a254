/*
 * Tests the picture and document cell of an editor, the pickers that feed it and the full-screen
 * picture browser, against a local sandbox cloud instead of a real server. A test in the fixture
 * scripts what the cloud answers, hands the picker a list of paths in place of the file dialog,
 * then drives the cell through its own methods or through mouse events. Uploads and downloads
 * finish in the event loop, so results are polled with waitUntil, while what happens at the pick
 * itself is checked straight away. The cell's reports land in two lists of the fixture, which
 * outlive the cell. Some tests also save a grabbed picture beside the program's folder for looking
 * at.
 */
#include "../picker/picker_fixture.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/photos/i_photos.h"
#include "api_center/api/file_api.h"
#include "bridge/work/image_picker_work.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"
#include "../../../bridge/work/native_stub.h"

#include <QDir>
#include <atomic>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include "pictures.h"

namespace {

// Entries are trimmed and blank ones dropped, but the tag number is the place in the list as
// given: the blank at index 1 still counts, so b.jpg becomes url2. Going back to addresses leaves
// out items still marked local. The picture check ignores letter case and whatever follows the
// question mark.
TEST(PhotosDispatcher, AddressesAndItems)
{
    const QList<FileSource> items = IPhotosDispatcher::transferToPhotos({"  a.png ", "", "b.jpg"});
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0], (FileSource{"url0", "a.png", false}));
    EXPECT_EQ(items[1], (FileSource{"url2", "b.jpg", false}));
    EXPECT_EQ(IPhotosDispatcher::transferToUrls({{"t1", "http://x/a.png", false}, {"t2", "/tmp/b.png", true}}),
              QStringList({"http://x/a.png"}));
    EXPECT_TRUE(IPhotosDispatcher::isPicture("http://x/P.JPEG?x=1"));
    EXPECT_TRUE(IPhotosDispatcher::isDocument("合同_hash_abc.pdf"));
    EXPECT_FALSE(IPhotosDispatcher::isPicture("notes.txt"));
}

// Fixture for the cell and browser tests. GoogleTest makes a new one for each test, so the
// temporary folder, the request counter and the recorded reports start empty each time.
class PhotoCellTest : public PickerCloudFixture {
protected:
    QTemporaryDir dir;
    // Base address of the sandbox cloud, filled in SetUp. Expected upload addresses are built from
    // it.
    QString oss;
    // Signed addresses handed out so far. The handler numbers its addresses from this, so the
    // first request gets 1; tests also poll it to learn that an upload has got past its first
    // step.
    std::atomic<int> signedAsked{0};

    void SetUp() override
    {
        // The base class goes first, because the next line needs the cloud's address.
        PickerCloudFixture::SetUp();
        oss = QString::fromStdString(cloud.baseUrl());
        // The cache lies in this test's own folder, so a picture downloaded by another test cannot
        // be found here and hide a missing request.
        IImage::setNetworkCacheFolder(dir.filePath("cache"));
    }
    void TearDown() override
    {
        // The chosen paths are held in a static hook that outlasts the fixture; left in place,
        // they would answer the picks of the next test.
        IPhotoPicker::setOpenFilesForTest({});
        PickerCloudFixture::TearDown();
    }
    // Writes a 240 by 240 picture of one colour with a white disc from 60 to 180 both ways. Tests
    // that sample a pixel rely on this: points outside the disc have the plain colour. The file
    // format follows the suffix of the name. The bytes argument is added to the encoded size and
    // is not the total.
    QString picture(const QString &name, QColor colour, int bytes = 0)
    {
        const QString path = dir.filePath(name);
        QImage img(240, 240, QImage::Format_RGB32);
        img.fill(colour);
        QPainter p(&img);
        p.setBrush(Qt::white);
        p.drawEllipse(60, 60, 120, 120);
        p.end();
        img.save(path);
        if (bytes) { // a larger file for the progress to show
            QFile f(path);
            f.open(QIODevice::Append);
            // Zeros after the end of a PNG do not disturb its decoding, so the file grows and
            // still shows the same picture.
            f.write(QByteArray(bytes, '\0'));
        }
        return path;
    }
    // Plays both steps of an upload: asking for a signed address, then sending the file to it.
    // Numbers follow the order in which requests arrive, not the order of the pick, so with
    // several files in flight a test can't know which one gets 1. Only six .png addresses are
    // prepared here; a test that uploads a .pdf sets that behaviour itself.
    void signedUploads(int delayMs = 0)
    {
        cloud.setHandler("/v1/object/get/signedupurl", [this](const sandbox::RecordedRequest &r) {
            const std::string suffix = r.json().value("suffix", "png");
            const int n = ++signedAsked;
            return sandbox::SandboxCloud::ok(Json{{"signed_up_url", toStd(oss) + "/oss/p/" + std::to_string(n) + "." + suffix + "?Signature=s"}});
        });
        for (int i = 1; i <= 6; ++i) {
            sandbox::Behaviour ok;
            ok.rawBody = "";
            ok.delayMs = delayMs;
            cloud.setBehaviour("/oss/p/" + std::to_string(i) + ".png", ok);
        }
    }
    // Stands in for the file dialog and ignores the argument the picker passes. The list is
    // captured by value, so a temporary may be given; it stays in force until the next call or
    // TearDown.
    void choose(const QStringList &paths)
    {
        IPhotoPicker::setOpenFilesForTest([paths](const QString &) { return paths; });
    }

    // Each onChanged report in order: the whole list at that moment and the operation that led to
    // it.
    QList<QPair<QList<FileSource>, PhotoOperation>> changes;
    // The three arguments of each onUploaded call, in order. Pictures are reported here, documents
    // are not: a picture and a document uploaded together leave one entry.
    QList<std::tuple<int, int, bool>> uploads;
    // Settings of a fully editable cell with five places, which the expected values of remaining()
    // come from. The callbacks capture the fixture and not the cell, so they may still be called
    // after the cell is deleted.
    IPhotosCellArgs editorArgs(QList<FileSource> sources = {})
    {
        return {.sources = sources,
                .maxCount = 5,
                .itemSize = QSizeF(68, 68),
                .canDelete = true,
                .canAdd = true,
                .canSort = true,
                .showUploading = true,
                .onChanged = [this](const QList<FileSource> &l, PhotoOperation op) { changes.append({l, op}); },
                .onUploaded = [this](int c, int p, bool u) { uploads.append({c, p, u}); }};
    }
};

TEST_F(PhotoCellTest, AddUploadsWithProgressAndKeepsTheAddress)
{
    // The delay holds back the answer to the upload, which leaves the picture local long enough
    // for the checks made right after the pick.
    signedUploads(300);
    IPhotosCell cell(editorArgs(), main->topRoute()->widget());
    cell.resize(400, 120);
    cell.show();
    choose({picture("a.png", Qt::darkCyan, 900 * 1024)});
    cell._pickerFiles();
    ASSERT_EQ(cell.photos().size(), 1);
    // The tag is the picture's identity: it stays the same while src changes from the local path
    // to the web address, so progress and results are looked up by it.
    const QString tag = cell.photos()[0].tag;
    EXPECT_EQ(tag.size(), 32);
    EXPECT_TRUE(cell.photos()[0].isLocalFile);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].second, PhotoOperation::add);
    ASSERT_TRUE(testkit::waitUntil([&] { return cell.uploadProgress(tag) >= 1.0; }));
    ASSERT_TRUE(testkit::waitUntil([&] { return !cell.photos()[0].isLocalFile; }));
    // The cloud gave the address with a signature query; the cell keeps it without one.
    EXPECT_EQ(cell.photos()[0].src, oss + "/oss/p/1.png");
    EXPECT_EQ(cell.photos()[0].tag, tag);
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_EQ(uploads[0], std::make_tuple(1, 1, false));
    // The end of an upload is reported through onChanged as well, so the owner's last list already
    // holds the web address.
    EXPECT_EQ(IPhotosDispatcher::transferToUrls(changes.last().first), QStringList({oss + "/oss/p/1.png"}));
    const auto ask = cloud.lastRequest("/v1/object/get/signedupurl");
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->json()["type"], FileApi::photoType(WherePhoto::product));
}

// The owner's handle makes the cell read its own settings again; the list handed to it is only
// logged. New sources come with setArgs and show at the reload after it, not before.
TEST_F(PhotoCellTest, ReloadReadsTheCellsOwnSourcesAgain)
{
    const auto urls = [](const IPhotosCell &c) { return IPhotosDispatcher::transferToUrls(c.photos()); };
    IPhotosController controller;
    IPhotosCellArgs a = editorArgs(IPhotosDispatcher::transferToPhotos({QStringLiteral("http://p/a.png")}));
    a.controller = &controller;
    IPhotosCell cell(a, main->topRoute()->widget());
    // Building the cell with a controller is what fills in onReload; the controller starts out
    // without one.
    ASSERT_TRUE(controller.onReload);
    ASSERT_EQ(urls(cell), QStringList({QStringLiteral("http://p/a.png")}));
    // The x.png passed here must not show up: the cell goes back to its own sources, which still
    // hold a.png.
    controller.onReload(IPhotosDispatcher::transferToPhotos({QStringLiteral("http://p/x.png")}));
    EXPECT_EQ(urls(cell), QStringList({QStringLiteral("http://p/a.png")}));

    a.sources = IPhotosDispatcher::transferToPhotos({QStringLiteral("http://p/b.png"), QStringLiteral("http://p/c.png")});
    cell.setArgs(a);
    testkit::spin(200); // the cell asks nothing of the handle itself
    EXPECT_EQ(urls(cell), QStringList({QStringLiteral("http://p/a.png")}));
    controller.onReload({});
    EXPECT_EQ(urls(cell), QStringList({QStringLiteral("http://p/b.png"), QStringLiteral("http://p/c.png")}));
    EXPECT_EQ(cell.remaining(), 3);
}

// Deleting a picture does not cancel its upload. When the answer comes, its tag is no longer in
// the list, so the picture is appended with the operation add: a, b becomes b, then b, a. The 400
// ms delay keeps both uploads open while the first picture is deleted.
TEST_F(PhotoCellTest, PictureDeletedWhileUploadingComesBackAtTheEndOnceUploaded)
{
    signedUploads(400);
    IPhotosCell cell(editorArgs(), main->topRoute()->widget());
    choose({picture("a.png", Qt::red), picture("b.png", Qt::blue)});
    cell._pickerFiles();
    ASSERT_EQ(cell.photos().size(), 2);
    const QString deleted = cell.photos()[0].tag, kept = cell.photos()[1].tag;
    cell._deletePhotos(0);
    ASSERT_EQ(cell.photos().size(), 1);
    EXPECT_EQ(changes.last().second, PhotoOperation::delete_);
    ASSERT_TRUE(testkit::waitUntil([&] { return uploads.size() == 2; }));
    ASSERT_EQ(cell.photos().size(), 2);
    EXPECT_EQ(cell.photos()[0].tag, kept);
    EXPECT_EQ(cell.photos()[1].tag, deleted);
    EXPECT_FALSE(cell.photos()[1].isLocalFile);
    // Only the start of the address is compared, since either picture may have been given number
    // 1.
    EXPECT_TRUE(cell.photos()[1].src.startsWith(oss + "/oss/p/"));
    EXPECT_EQ(cell.remaining(), 3);
    EXPECT_EQ(changes.last().second, PhotoOperation::add);
    EXPECT_EQ(IPhotosDispatcher::transferToUrls(changes.last().first).size(), 2);
}

// The owner keeps its page while the cell is made again (a rebuild): uploads that answer after the
// cell has gone still tell it, and the document's answer lowers its veil.
TEST_F(PhotoCellTest, CellGoneWhileUploadingStillTellsTheOwnerAndLowersTheVeil)
{
    signedUploads(400);
    // Both numbers are prepared because the document may ask for its signed address before or
    // after the picture.
    for (const char *path : {"/oss/p/1.pdf", "/oss/p/2.pdf"}) {
        sandbox::Behaviour slow;
        slow.rawBody = "";
        slow.delayMs = 400;
        cloud.setBehaviour(path, slow);
    }
    const QString doc = dir.filePath("清单.pdf");
    {
        QFile f(doc);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(64 * 1024, 'x'));
    }
    auto *cell = new IPhotosCell(editorArgs(), main->topRoute()->widget());
    choose({picture("a.png", Qt::red, 300 * 1024), doc});
    cell->_pickerFiles();
    // The picture is in the cell at once, still local. A document joins the list only when its
    // upload has been answered, so until then the veil is the only sign of it.
    ASSERT_EQ(cell->photos().size(), 1);
    EXPECT_EQ(toastText(), "正在加载"); // the document's veil
    // Both uploads must have their addresses before the cell is deleted; otherwise the test could
    // remove it before there is any upload to outlive it.
    ASSERT_TRUE(testkit::waitUntil([&] { return signedAsked == 2; }));
    // Reports made up to the deletion, so that exactly the two answers are counted after it.
    const qsizetype reported = changes.size();
    delete cell;
    ASSERT_TRUE(testkit::waitUntil([&] { return changes.size() == reported + 2; }, 5000)) << "both answers reach the owner";
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_EQ(uploads[0], std::make_tuple(1, 1, false));
    const QList<FileSource> last = changes.last().first;
    ASSERT_EQ(last.size(), 2);
    EXPECT_FALSE(last[0].isLocalFile) << "the picture, uploaded";
    EXPECT_TRUE(last[0].src.startsWith(oss + "/oss/p/"));
    EXPECT_TRUE(last[1].src.endsWith(".pdf")) << "then the document";
    EXPECT_TRUE(testkit::waitUntil([] { return !LoadingManager::currentBox(); }));
    // The numbering may fall either way, 1.png with 2.pdf or 2.png with 1.pdf, so the four counts
    // are added up. A sum of 2 means that neither file was sent twice.
    EXPECT_EQ(cloud.requestCount("/oss/p/1.png") + cloud.requestCount("/oss/p/2.png") + cloud.requestCount("/oss/p/1.pdf") +
                  cloud.requestCount("/oss/p/2.pdf"),
              2u);
}

// Three refusals, each with its own toast. Too many files refuse the whole pick: with one place
// left and two files chosen, none is added. Unsuitable sources are left out and take up no place.
// A duplicate document ends the pick where it stands.
TEST_F(PhotoCellTest, CountTypeAndDuplicateRefusals)
{
    signedUploads();
    QList<FileSource> four = IPhotosDispatcher::transferToPhotos({"http://x/1.png", "http://x/2.png", "http://x/3.png",
                                                                   "http://x/4.png", "http://x/readme.txt", "http://x/nosuffix"});
    IPhotosCell cell(editorArgs(four), main->topRoute()->widget());
    EXPECT_EQ(cell.photos().size(), 4); // the text file and the name without suffix are not shown
    EXPECT_EQ(cell.remaining(), 1);
    choose({picture("a.png", Qt::red), picture("b.png", Qt::blue)});
    cell._pickerFiles();
    EXPECT_EQ(toastText(), "最多支持5个文件");
    EXPECT_EQ(cell.photos().size(), 4);
    choose({picture("c.png", Qt::green)});
    cell._pickerFiles();
    EXPECT_EQ(cell.photos().size(), 5);
    EXPECT_FALSE(cell.showsAddTile());

    // A document already in the cell stops the picking there.
    IPhotosCell docs(editorArgs({{"d0", "http://x/合同_hash_0123abcd.pdf", false}}), main->topRoute()->widget());
    // The stored name carries a _hash_ part that the picked file lacks. They still count as the
    // same document, so the comparison must leave that part out.
    EXPECT_EQ(docs.files().size(), 1);
    const QString again = dir.filePath("合同.pdf");
    // Opening for writing is enough to create the file; the temporary QFile closes it at the end
    // of the statement.
    QFile(again).open(QIODevice::WriteOnly);
    choose({again, picture("d.png", Qt::gray)});
    docs._pickerFiles();
    EXPECT_EQ(toastText(), "文件已存在");
    // The picture came after the duplicate in the list, so it was never reached.
    EXPECT_TRUE(docs.photos().isEmpty());
    // Pictures first, then documents, in every report.
    docs._deleteFiles(0);
    EXPECT_TRUE(docs.files().isEmpty());
}

// The cloud refuses to give a signed address. The toast joins the position, counted from 1, with
// the message from the cloud's answer. The picture stays in the cell as a local one, so the owner
// sees it, but transferToUrls leaves it out and no local path can pass for an address.
TEST_F(PhotoCellTest, FailedUploadNamesThePositionAndKeepsTheLocalPicture)
{
    cloud.setEnvelope("/v1/object/get/signedupurl", Json{{"code", "A5600"}, {"msg", "图片不合规"}, {"data", nullptr}});
    IPhotosCell cell(editorArgs(), main->topRoute()->widget());
    cell.resize(400, 120);
    cell.show();
    choose({picture("a.png", Qt::red)});
    cell._pickerFiles();
    ASSERT_TRUE(testkit::waitUntil([&] { return toastText().startsWith("第1张上传失败"); }));
    EXPECT_EQ(toastText(), "第1张上传失败图片不合规");
    ASSERT_EQ(cell.photos().size(), 1);
    EXPECT_TRUE(cell.photos()[0].isLocalFile);
    EXPECT_TRUE(IPhotosDispatcher::transferToUrls(cell.allItems()).isEmpty());
    testkit::spin(100);
    EXPECT_TRUE(cell.isSpinning()); // the local picture keeps its turning ring
}

// Each document's answer lowers the loading veil, the first one too while another still uploads.
TEST_F(PhotoCellTest, EachDocumentAnswerLowersTheVeil)
{
    signedUploads();
    sandbox::Behaviour quick;
    quick.rawBody = "";
    cloud.setBehaviour("/oss/p/1.pdf", quick);
    // The second document answers a second and a half later, so there is a clear stretch in which
    // one is done and the other is still under way.
    sandbox::Behaviour slow = quick;
    slow.delayMs = 1500;
    cloud.setBehaviour("/oss/p/2.pdf", slow);
    QStringList docs;
    for (const char *name : {"甲.pdf", "乙.pdf"}) {
        docs << dir.filePath(QString::fromUtf8(name));
        QFile f(docs.last());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1024, 'x'));
    }
    IPhotosCell cell(editorArgs(), main->topRoute()->widget());
    choose(docs);
    cell._pickerFiles();
    EXPECT_EQ(toastText(), "正在加载");
    ASSERT_TRUE(testkit::waitUntil([&] { return cell.files().size() == 1; }));
    // The other document is still uploading here, so the veil goes down with the first answer and
    // does not wait for the last.
    EXPECT_FALSE(LoadingManager::currentBox());
    ASSERT_TRUE(testkit::waitUntil([&] { return cell.files().size() == 2; }, 5000));
    EXPECT_FALSE(LoadingManager::currentBox());
    // One report for each document, made when its answer arrives; the pick itself reports nothing
    // for documents.
    EXPECT_EQ(changes.size(), 2);
}

// A drag counts as reordering only after a long press. The dragged tile takes the place it is
// dropped on and those between move up by one: 1, 2, 3 with the first dropped on the third gives
// 2, 3, 1.
TEST_F(PhotoCellTest, ReorderByLongPressAndDrag)
{
    QList<FileSource> three = IPhotosDispatcher::transferToPhotos({"http://x/1.png", "http://x/2.png", "http://x/3.png"});
    IPhotosCell cell(editorArgs(three), main->topRoute()->widget());
    cell.resize(400, 120);
    cell.show();
    const QPoint from = cell.tileRect(0).center().toPoint();
    const QPoint to = cell.tileRect(2).center().toPoint();
    QTest::mousePress(&cell, Qt::LeftButton, {}, from);
    // The long press ends in the timer's own event, however late a loaded machine delivers it.
    ASSERT_TRUE(testkit::waitUntil([&] { return cell.isReordering(); }, IPhotosCell::kLongPressMs * 4));
    QTest::mouseMove(&cell, to);
    QTest::mouseRelease(&cell, Qt::LeftButton, {}, to);
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_EQ(changes.last().second, PhotoOperation::sort);
    EXPECT_EQ(IPhotosDispatcher::transferToUrls(cell.photos()),
              QStringList({"http://x/2.png", "http://x/3.png", "http://x/1.png"}));
}

// With confirmDelete set, _deletePhotos only opens the question. The picture is still there while
// the dialog is open and goes when the right-hand button is tapped.
TEST_F(PhotoCellTest, ConfirmedDeleteAsksFirst)
{
    IPhotosCell cell({.sources = IPhotosDispatcher::transferToPhotos({"http://x/1.png"}),
                      .canDelete = true,
                      .confirmDelete = true},
                     main->topRoute()->widget());
    cell._deletePhotos(0);
    settle();
    EXPECT_EQ(cell.photos().size(), 1);
    auto *alert = main->topRoute()->widget()->findChild<ICommonAlertView *>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleView()->plainText(), "温馨提示");
    tap(alert->rightButton());
    settle();
    EXPECT_TRUE(cell.photos().isEmpty());
}

// The limit itself is allowed: 10485760 bytes pass and 10485761 do not. A file of the wrong type
// is dropped with a toast while the good ones of the same pick are still handed over.
TEST_F(PhotoCellTest, MultiFilePickKeepsTenMebibytesAndRefusesMore)
{
    const QString exact = dir.filePath("ten.pdf"), over = dir.filePath("over.pdf"), txt = dir.filePath("a.txt");
    for (auto [path, size] : {std::pair{exact, 10 * 1024 * 1024}, std::pair{over, 10 * 1024 * 1024 + 1}, std::pair{txt, 3}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Sets the length without writing ten mebibytes of content; the picker is judged here by
        // name and size alone.
        f.resize(size);
    }
    QStringList got;
    choose({exact, txt});
    IPhotoPicker::pickerMultiFiles([&](const QStringList &l) { got = l; });
    EXPECT_EQ(got, QStringList({exact}));
    EXPECT_EQ(toastText(), "上传失败，仅支持Word、Excel、PDF、JPG、PNG、GIF格式");
    choose({over});
    IPhotoPicker::pickerMultiFiles([&](const QStringList &l) { got = l; });
    // The list held one path from the first pick, so being empty now shows that the callback was
    // called with nothing, not that it was skipped.
    EXPECT_TRUE(got.isEmpty());
    EXPECT_EQ(toastText(), "最多支持10MB的文件");
}

// The desktop host gives the picker channel no native side: both roads end with their toast.
TEST_F(PhotoCellTest, WithoutANativeSideEachPickSaysWhy)
{
    const struct {
        PickerType type;
        const char *method, *toast;
    } cases[] = {{PickerType::photo, "pick_image", "选择照片异常，错误信息为:"},
                 {PickerType::camera, "take_photo", "拍照异常，错误信息为:"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.method);
        // The outer optional tells whether the callback has run, the inner one what it was given.
        // A plain optional could not tell no answer yet from an answer without a picture.
        std::optional<std::optional<QString>> got;
        IPhotoPicker::picker(c.type, [&](std::optional<QString> f) { got = f; });
        ASSERT_TRUE(testkit::waitUntil([&] { return got.has_value(); }));
        EXPECT_FALSE(got->has_value());
        EXPECT_EQ(toastText(), QString::fromUtf8(c.toast) +
                                   MethodChannel::missingImplementation(QString::fromLatin1(c.method),
                                                                        ImagePickerWork::channelName)
                                       .message);
    }
}

// A host that does answer the channel (none does on this desktop, so the test plays it).
TEST_F(PhotoCellTest, ANativeAnswerHandsBackItsFirstPicture)
{
    const QString path = picture("lib.png", Qt::yellow);
    NativeStub native(ImagePickerWork::channelName);
    // Both methods get the same answer, so the test tells the two picks apart by the method names
    // the stub recorded.
    native.answer = [path](const MethodCall &) {
        return MethodResult::success(EncodableValue(EncodableList{EncodableMap{{EncodableValue("path"), EncodableValue(path)}}}));
    };
    for (PickerType type : {PickerType::photo, PickerType::camera}) {
        std::optional<std::optional<QString>> got;
        IPhotoPicker::picker(type, [&](std::optional<QString> f) { got = f; });
        ASSERT_TRUE(testkit::waitUntil([&] { return got.has_value(); }));
        // An answer without a picture becomes an empty string here and fails the comparison, where
        // value() would throw.
        EXPECT_EQ(got->value_or(QString()), path);
    }
    ASSERT_EQ(native.calls.size(), 2u);
    EXPECT_EQ(native.calls[0].method, "pick_image");
    EXPECT_EQ(native.calls[1].method, "take_photo");
}

TEST_F(PhotoCellTest, BrowserPagesZoomAndShowsLocalFiles)
{
    const QString local = picture("local.png", Qt::magenta);
    // The empty entry is dropped, which leaves three pages, numbered 0 to 2. The start index 2 is
    // therefore the last of them.
    IBrowserPhotosPage page({"", local, "icon_place_holder", local}, 2);
    page.resize(800, 600);
    EXPECT_EQ(page.pages().size(), 3);
    EXPECT_EQ(page.currentIndex(), 2);
    page.goToPage(1);
    EXPECT_EQ(page.currentIndex(), 1);
    page.goToPage(0);
    EXPECT_TRUE(page.isLoaded(0)); // a local path is loaded as a file
    EXPECT_EQ(IBrowserPhotosPage::loadLocalOrPackaged(local).size(), QSize(240, 240));
    page.goToPage(-3);
    EXPECT_EQ(page.currentIndex(), 0); // stops at the end
    // The fitting scale is nine tenths of the smaller ratio between page and picture. For 800 by
    // 600 and a picture of 240 by 240 these are 3.33 and 2.5, so the height decides and the scale
    // is 2.25.
    EXPECT_NEAR(page.minScale(), 0.9 * 600.0 / 240.0, 1e-9);
    page.zoomBy(0.5);
    EXPECT_NEAR(page.scale(), page.minScale(), 1e-9); // not below the fitting scale
    // Zooming multiplies the current scale: 2.25 times 3 is 6.75, above the 6.525 asked for below.
    page.zoomBy(3);
    EXPECT_GT(page.scale(), page.minScale() * 2.9);

    IBrowserPhotosCell empty({""});
    // With no picture left after the empty entry there is nothing to browse, so tap() reports
    // false and opens no page.
    EXPECT_FALSE(empty.tap());
    IBrowserPhotosCell one({local});
    EXPECT_TRUE(one.tap());
    settle();
    EXPECT_EQ(main->depth(), 2);
    auto *opened = main->topRoute()->widget()->findChild<IBrowserPhotosPage *>();
    ASSERT_TRUE(opened);
    QTest::mouseClick(opened, Qt::LeftButton, {}, opened->rect().center());
    settle();
    EXPECT_EQ(main->depth(), 1); // a tap closes it
}

// The ring shows the loaded share of a web picture: the bytes that came over the announced total.
TEST_F(PhotoCellTest, BrowserRingShowsTheLoadedShareAndAHeldPressIsNoTap)
{
    const QString served = picture("big.png", QColor(0x498EF4), 200 * 1024);
    QFile f(served);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray body = f.readAll();
    sandbox::Behaviour half;
    half.rawBody = body.toStdString();
    half.contentType = "image/png";
    // The connection breaks off halfway, while the announced length is still that of the whole
    // picture. That gives a loaded share of about one half that stays still to be measured.
    half.cutAfter = size_t(body.size() / 2);
    cloud.setBehaviour("/oss/half.png", half);
    sandbox::Behaviour slow;
    slow.rawBody = body.toStdString();
    slow.contentType = "image/png";
    slow.delayMs = 600;
    cloud.setBehaviour("/oss/slow.png", slow);

    auto *browser = new IBrowserPhotosPage({oss + "/oss/slow.png", oss + "/oss/half.png"}, 0);
    iShowCommonAlert(browser, {.barrierDismissible = true});
    settle();
    // The first picture is held back for 600 ms, so nothing has arrived yet when the page has
    // settled.
    EXPECT_EQ(browser->loadedFraction(), 0.0) << "nothing reported yet";
    ASSERT_TRUE(testkit::waitUntil([&] { return browser->isLoaded(0); }, 5000));
    EXPECT_EQ(browser->loadedFraction(), 1.0);
    browser->goToPage(1);
    // A failed load also ends as loaded, because the placeholder takes the page. The share keeps
    // the value it had reached when the connection broke.
    ASSERT_TRUE(testkit::waitUntil([&] { return browser->isLoaded(1); }, 5000)); // the failed load's picture
    EXPECT_NEAR(browser->loadedFraction(), double(body.size() / 2) / double(body.size()), 0.02);

    const QPoint centre = browser->rect().center();
    QTest::mousePress(browser, Qt::LeftButton, {}, centre);
    // Holds the button past the long-press limit, so the release that follows may not be taken for
    // a tap. The quick click afterwards shows that the page still reacts.
    QTest::qWait(IBrowserPhotosPage::kLongPressMs + 100);
    QTest::mouseRelease(browser, Qt::LeftButton, {}, centre);
    settle();
    EXPECT_EQ(main->depth(), 2) << "a long press does nothing";
    QTest::mouseClick(browser, Qt::LeftButton, {}, centre);
    settle();
    EXPECT_EQ(main->depth(), 1) << "a tap closes it";
}

TEST_F(PhotoCellTest, PictureOfThePhotoCell)
{
    // Two pictures uploaded (the cloud serves them back), the third still uploading.
    signedUploads();
    const QStringList picked = {picture("1.png", QColor(0xF95C51)), picture("2.png", QColor(0x498EF4)),
                                picture("3.png", QColor(0x77DA63))};
    // Replaces the plain upload answers set by signedUploads. The same address now answers the
    // upload and the later download, so the tiles can show the pictures from the web. The third
    // answer takes 3 seconds and is still pending when the picture is grabbed.
    for (int i = 0; i < picked.size(); ++i) {
        QFile f(picked[i]);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        sandbox::Behaviour served;
        served.rawBody = f.readAll().toStdString();
        served.contentType = "image/png";
        served.delayMs = i == 2 ? 3000 : 0;
        cloud.setBehaviour("/oss/p/" + std::to_string(i + 1) + ".png", served);
    }
    QWidget *page = main->topRoute()->widget();
    IPhotosCell cell(editorArgs(), page);
    cell.setGeometry(40, 40, 520, 120);
    cell.show();
    for (int i = 0; i < picked.size(); ++i) {
        // The pictures are picked one at a time, and the first two are waited for, so that request
        // numbers 1, 2 and 3 match the order of the files and each address serves the right
        // picture.
        choose({picked[i]});
        cell._pickerFiles();
        if (i < 2) {
            ASSERT_TRUE(testkit::waitUntil([&] { return !cell.photos()[i].isLocalFile; }));
        }
    }
    IPhotosCell vice({.scrollDirection = Qt::Horizontal,
                      .wherePhoto = WherePhoto::viceSetting,
                      .sources = {{"v1", picture("v1.png", QColor(0xF3C125)), true}},
                      .maxCount = 10,
                      .itemSize = QSizeF(120, 90),
                      .canDelete = true,
                      .canAdd = true,
                      .showUploading = false},
                     page);
    vice.setGeometry(40, 200, 520, 140);
    vice.show();
    testkit::spin(200);
    const QString out = QCoreApplication::applicationDirPath() + "/../pictures";
    QDir().mkpath(out);
    EXPECT_TRUE(testkit::savePicture(window->grab(QRect(0, 0, 600, 380)).toImage(), out + "/photo_cell.png"));
}

// A web picture on its way, or one the address does not give, shows the placeholder picture in its
// tile, never an empty tile; one that arrives replaces it.
TEST_F(PhotoCellTest, WebPicturesShowThePlaceholderUntilTheyArriveOrWhenTheyCannot)
{
    const QString served = picture("served.png", QColor(0x498EF4));
    QFile f(served);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    sandbox::Behaviour slow;
    slow.rawBody = f.readAll().toStdString();
    slow.contentType = "image/png";
    slow.delayMs = 800;
    cloud.setBehaviour("/oss/slow.png", slow);
    sandbox::Behaviour missing;
    missing.httpStatus = 404;
    cloud.setBehaviour("/oss/missing.png", missing);
    IPhotosCell cell({.sources = {{"w1", oss + "/oss/slow.png", false}, {"w2", oss + "/oss/missing.png", false}},
                      .maxCount = 5,
                      .itemSize = QSizeF(68, 68)},
                     main->topRoute()->widget());
    cell.setGeometry(40, 40, 400, 120);
    cell.show();
    // The colours inside a tile, its rounded corners left out.
    auto colours = [&cell](int index) {
        // A blank tile would give one colour or hardly more, so finding more than two shows that a
        // picture was painted. The cell is grabbed afresh at each call, which lets the lambda be
        // polled.
        const QImage shot = cell.grab().toImage();
        const QRect tile = cell.tileRect(index).toRect().adjusted(6, 6, -6, -6);
        QSet<QRgb> seen;
        for (int y = tile.top(); y <= tile.bottom(); ++y)
            for (int x = tile.left(); x <= tile.right(); ++x)
                seen.insert(shot.pixel(x, y));
        return seen;
    };
    testkit::spin(50);
    EXPECT_GT(colours(0).size(), 2) << "loading";
    // The request count only shows that the address was asked for; the short spin after it lets
    // the 404 reach the cell.
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/oss/missing.png") == 1; }));
    testkit::spin(100);
    EXPECT_GT(colours(1).size(), 2) << "not to be had";
    const QString out = QCoreApplication::applicationDirPath() + "/../pictures";
    QDir().mkpath(out);
    EXPECT_TRUE(testkit::savePicture(cell.grab(), out + "/photo_cell_web_placeholder.png"));
    // The served picture has large areas of plain colour, so its exact value survives the scaling
    // and can be searched for.
    ASSERT_TRUE(testkit::waitUntil([&] { return colours(0).contains(QColor(0x498EF4).rgb()); }, 5000)) << "arrived";
}

} // namespace

namespace {

// A painted row's thumbnail shows what the widget thumbnail shows: the placeholder for an empty
// entry, a picture on its way, one the address does not give, or a text that is no address; a
// packaged picture by its name; a web picture once it has landed.
TEST_F(PhotoCellTest, PaintedThumbnailShowsWhatTheWidgetThumbnailShows)
{
    const QString served = picture("served.png", QColor(0x498EF4));
    QFile f(served);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    sandbox::Behaviour ok;
    ok.rawBody = f.readAll().toStdString();
    ok.contentType = "image/png";
    cloud.setBehaviour("/oss/row.png", ok);
    sandbox::Behaviour slow = ok;
    slow.delayMs = 3000;
    cloud.setBehaviour("/oss/slow_row.png", slow);
    sandbox::Behaviour missing;
    missing.httpStatus = 404;
    cloud.setBehaviour("/oss/missing_row.png", missing);

    struct Case {
        const char *what;
        QString entry;
        bool placeholder;
    };
    const QList<Case> cases = {
        {"empty", "", true},
        {"blanks", "   ", true},
        {"on its way", oss + "/oss/slow_row.png", true},
        {"not to be had", oss + "/oss/missing_row.png", true},
        {"packaged", "logo_256", false},
        {"landed", oss + "/oss/row.png", false},
    };
    const QRectF square(0, 0, 56, 56);
    // Paints one entry on white, without a widget. Each call starts from a new image, so two
    // results can be compared pixel by pixel and repeated calls show when a download has landed.
    auto painted = [&](const QString &entry) {
        QImage img(56, 56, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        IBrowserPhotosCell::paint(p, square, {entry}, nullptr);
        return img;
    };
    const QImage placeholder = painted(QString());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        IBrowserPhotosCell widget({c.entry}, 56);
        if (c.entry.contains("missing_row")) {
            painted(c.entry); // asks for it
            ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/oss/missing_row.png") >= 1; }));
            testkit::spin(100);
        }
        if (c.entry.endsWith("/oss/row.png")) {
            // Painting does not wait for the download, so it is repeated until the picture
            // appears. Point 28, 10 of the 56 pixel square is about 120, 43 in the served picture,
            // above the disc that begins at 60, so it has the plain colour.
            ASSERT_TRUE(testkit::waitUntil([&] { return painted(c.entry).pixelColor(28, 10) == QColor(0x498EF4); }, 5000));
        }
        const QImage shot = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage mine = painted(c.entry);
        // The rounded corners left out: the widget cell clips them with its mask.
        // Both are scaled by their own means, so edges may differ a little; the pictures may not.
        QSet<QRgb> colours;
        double apart = 0;
        for (int y = 4; y < 52; ++y)
            for (int x = 4; x < 52; ++x) {
                const QColor a = mine.pixelColor(x, y), b = shot.pixelColor(x, y);
                colours.insert(a.rgb());
                apart += qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
            }
        // The sum of the three channel differences, averaged over the 48 by 48 pixels compared. A
        // limit of 6 allows about 2 steps per channel.
        EXPECT_LT(apart / (48 * 48), 6.0) << "painted and widget thumbnails differ";
        EXPECT_GT(colours.size(), 2) << "never a bare grey square";
        // An exact comparison is possible because both images come from the same painting lambda;
        // it also proves that the packaged and landed pictures are not the placeholder.
        EXPECT_EQ(mine == placeholder, c.placeholder);
    }
    const QString out = QCoreApplication::applicationDirPath() + "/../pictures";
    QDir().mkpath(out);
    // Room for each square with a gap of 8 around it: six cases give 6 * 56 + 7 * 8 = 392. Squares
    // start every 64 pixels, so the last one runs from 328 to 384.
    QImage strip(56 * cases.size() + 8 * (cases.size() + 1), 72, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    QPainter p(&strip);
    for (int i = 0; i < cases.size(); ++i)
        IBrowserPhotosCell::paint(p, QRectF(8 + i * 64, 8, 56, 56), {cases[i].entry}, nullptr);
    p.end();
    EXPECT_TRUE(testkit::savePicture(strip, out + "/painted_thumbnails.png"));
}

// Browser pages come from the shared picture cache: a picture seen once opens again without a
// second download, even when its address no longer answers; one that cannot be had shows the
// placeholder picture.
TEST_F(PhotoCellTest, BrowserPicturesComeFromTheSharedCache)
{
    const QString served = picture("shared.png", QColor(0x77DA63));
    QFile f(served);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    sandbox::Behaviour ok;
    ok.rawBody = f.readAll().toStdString();
    ok.contentType = "image/png";
    cloud.setBehaviour("/oss/shared.png", ok);
    sandbox::Behaviour missing;
    missing.httpStatus = 404;
    cloud.setBehaviour("/oss/gone.png", missing);
    const QString url = oss + "/oss/shared.png";

    // Opens the browser as a dialog and returns it for inspection. The pointer is used only while
    // that dialog is open, not after the tap that closes it.
    auto openOn = [&](const QStringList &paths) {
        auto *browser = new IBrowserPhotosPage(paths, 0);
        iShowCommonAlert(browser, {.barrierDismissible = true});
        settle();
        return browser;
    };
    IBrowserPhotosPage *first = openOn({url});
    ASSERT_TRUE(testkit::waitUntil([&] { return first->isLoaded(0); }, 5000));
    QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
    settle();
    ASSERT_EQ(main->depth(), 1);

    // From here on the address answers 404, so a second download could not go unnoticed: the page
    // would show the placeholder instead of the picture.
    cloud.setBehaviour("/oss/shared.png", missing);
    IBrowserPhotosPage *again = openOn({url, oss + "/oss/gone.png"});
    EXPECT_TRUE(again->isLoaded(0)) << "at once, from the cache";
    const QImage shot = again->grab().toImage();
    // The point lies 100 picture pixels below the centre, at row 220 of 240. The disc ends at 180,
    // so the plain colour is expected there whatever the window's size.
    EXPECT_EQ(QColor(shot.pixel(again->rect().center() + QPoint(0, again->minScale() * 100))), QColor(0x77DA63));
    EXPECT_EQ(cloud.requestCount("/oss/shared.png"), 1u);

    again->goToPage(1);
    ASSERT_TRUE(testkit::waitUntil([&] { return again->isLoaded(1); }, 5000));
    const QImage failed = again->grab().toImage();
    const QImage expected = IImage::loadImageProvider(QString());
    const double s = again->minScale();
    // The fitting scale depends on the picture's size, so a scale that matches the placeholder's
    // width and height shows which picture the failed page holds.
    EXPECT_NEAR(s, 0.9 * qMin(double(again->width()) / expected.width(), double(again->height()) / expected.height()), 1e-9)
        << "the placeholder picture is the page";
    EXPECT_NE(QColor(failed.pixel(again->rect().center())), QColor(0, 0, 0)) << "a picture, not the ring";
    QTest::mouseClick(again, Qt::LeftButton, {}, again->rect().center());
    settle();
    EXPECT_EQ(main->depth(), 1);
}

} // namespace
