// SPDX-License-Identifier: GPL-3.0-or-later
// The thumbnail cache and the loading rules of a shown photo: lookups that must not
// decode, decodes that must happen, eviction, results that come too late, requests
// that are dropped, and the real decoder's upright photos.
#include <condition_variable>
#include <map>
#include <mutex>

#include <QTest>

#include "app/ui/ThumbnailCache.h"
#include "app/ui/ThumbnailSlot.h"
#include "engine/testing/TestAssetGenerator.h"
#include "tests/support/TestAssets.h"

using namespace velmora;

namespace {

std::string url(const std::string& name) {
    return "file:///photos/" + name;
}

// A decoder that counts its calls per key, fails for names containing "bad" and,
// while closed, holds every decode until it is opened.
class FakeDecoder {
  public:
    QImage decode(const std::string& photo, int size) {
        std::unique_lock lock(m_mutex);
        ++m_calls[ThumbnailCache::key(photo, size)];
        ++m_started;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
        if (photo.find("bad") != std::string::npos) return {};
        QImage image(size, size / 2, QImage::Format_RGB32);
        image.fill(colourOf(photo));
        return image;
    }
    static QRgb colourOf(const std::string& photo) {
        return qRgb(int(qHash(QString::fromStdString(photo)) % 200) + 20, 10, 10);
    }
    int calls(const std::string& photo, int size) {
        std::lock_guard lock(m_mutex);
        return m_calls[ThumbnailCache::key(photo, size)];
    }
    void setOpen(bool open) {
        std::lock_guard lock(m_mutex);
        m_open = open;
        m_changed.notify_all();
    }
    bool waitForStarted(int count) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_started >= count; });
    }
    ThumbnailCache::Decoder decoder() {
        return [this](const std::string& photo, int size) { return decode(photo, size); };
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<QString, int> m_calls;
    int m_started = 0;
    bool m_open = true;
};

QImage sized(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return image;
}

// Runs the posted results on the main thread.
void deliver(ThumbnailCache& cache) {
    cache.waitForDecodes();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

class ThumbnailTest final : public QObject {
    Q_OBJECT

  private slots:
    void keyIsTheSizeAndTheLocalPath_data() {
        QTest::addColumn<QString>("photo");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("key");
        QTest::newRow("plain") << "file:///photos/a.jpg" << 240 << "240|/photos/a.jpg";
        QTest::newRow("escaped") << "file:///photos/%C4%91%C3%A0%20n.jpg" << 480 << "480|/photos/đà n.jpg";
        QTest::newRow("remote") << "https://example.com/a.jpg" << 240 << "";
        QTest::newRow("relative") << "a.jpg" << 240 << "";
    }
    void keyIsTheSizeAndTheLocalPath() {
        QFETCH(QString, photo);
        QFETCH(int, size);
        QTEST(ThumbnailCache::key(photo.toStdString(), size), "key");
    }

    // Which entries serve a request without a decode, and which requests decode.
    void lookupAndDecode_data() {
        QTest::addColumn<QList<int>>("cached");
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("served"); // width of the image the lookup returns, 0: none
        QTest::addColumn<int>("decodes");
        QTest::newRow("240 from a 480 entry") << QList<int>{480} << 240 << 480 << 0;
        QTest::newRow("240 exact before 480") << QList<int>{240, 480} << 240 << 240 << 0;
        QTest::newRow("480 with only 240") << QList<int>{240} << 480 << 0 << 1;
        QTest::newRow("640 with only 480") << QList<int>{480} << 640 << 0 << 1;
        QTest::newRow("nothing cached") << QList<int>{} << 240 << 0 << 1;
    }
    void lookupAndDecode() {
        QFETCH(QList<int>, cached);
        QFETCH(int, requested);
        FakeDecoder fake;
        ThumbnailCache cache(fake.decoder(), 1);
        for (int size : cached)
            cache.insert(url("a.jpg"), size, sized(size, size / 2));
        QFETCH(int, served);
        QCOMPARE(cache.lookup(url("a.jpg"), requested).width(), served);
        ThumbnailSlot slot(cache);
        slot.show(url("a.jpg"), requested);
        deliver(cache);
        QTEST(fake.calls(url("a.jpg"), requested), "decodes");
        QVERIFY(!slot.image().isNull());
    }

    void failureIsNotStoredAndIsRetried() {
        FakeDecoder fake;
        ThumbnailCache cache(fake.decoder(), 1);
        for (int attempt = 1; attempt <= 2; ++attempt) {
            ThumbnailSlot slot(cache);
            slot.show(url("bad.jpg"), 240);
            deliver(cache);
            QVERIFY(slot.image().isNull());
            QCOMPARE(fake.calls(url("bad.jpg"), 240), attempt);
            QCOMPARE(cache.figures().entries, 0);
        }
    }

    void evictionByCountAndBytes_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("kept");
        // 801 small images: the oldest goes.
        QTest::newRow("count") << 801 << 16 << ThumbnailCache::maxEntries;
        // 640 x 640 RGB32 is 1.6 MB: 256 MB holds 163 of them.
        QTest::newRow("bytes") << 200 << 640 << int(ThumbnailCache::maxBytes / (640 * 640 * 4));
    }
    void evictionByCountAndBytes() {
        QFETCH(int, count);
        QFETCH(int, side);
        QFETCH(int, kept);
        ThumbnailCache cache([](const std::string&, int) { return QImage(); }, 1);
        for (int i = 0; i < count; ++i)
            cache.insert(url(std::to_string(i) + ".jpg"), 640, sized(side, side));
        const auto figures = cache.figures();
        QCOMPARE(figures.entries, kept);
        QVERIFY(figures.bytes <= ThumbnailCache::maxBytes);
        // The oldest went first; the newest stayed.
        QVERIFY(cache.peek(url("0.jpg"), 640).isNull());
        QVERIFY(!cache.peek(url(std::to_string(count - 1) + ".jpg"), 640).isNull());
    }

    void recentlyUsedEntriesOutliveOlderOnes() {
        ThumbnailCache cache([](const std::string&, int) { return QImage(); }, 1);
        for (int i = 0; i < ThumbnailCache::maxEntries; ++i)
            cache.insert(url(std::to_string(i) + ".jpg"), 240, sized(8, 8));
        QVERIFY(!cache.lookup(url("0.jpg"), 240).isNull()); // touched: now the newest
        cache.insert(url("new.jpg"), 240, sized(8, 8));
        QVERIFY(!cache.peek(url("0.jpg"), 240).isNull());
        QVERIFY(cache.peek(url("1.jpg"), 240).isNull());
    }

    void sizeChangeKeepsTheImageOnShow() {
        FakeDecoder fake;
        ThumbnailCache cache(fake.decoder(), 1);
        cache.insert(url("a.jpg"), 240, sized(240, 120));
        ThumbnailSlot slot(cache);
        slot.show(url("a.jpg"), 240);
        QCOMPARE(slot.image().width(), 240);
        fake.setOpen(false);
        slot.show(url("a.jpg"), 480);
        QCOMPARE(slot.image().width(), 240); // still on show while 480 decodes
        fake.setOpen(true);
        deliver(cache);
        QCOMPARE(slot.image().width(), 480);
    }

    void newPhotoShowsItsOwnCachedImageOrThePlaceholder_data() {
        QTest::addColumn<int>("cachedOfB"); // 0: none
        QTest::addColumn<int>("shownAtOnce");
        QTest::newRow("uncached: placeholder") << 0 << 0;
        QTest::newRow("its 240 entry") << 240 << 240;
        QTest::newRow("its 480 entry") << 480 << 480;
    }
    void newPhotoShowsItsOwnCachedImageOrThePlaceholder() {
        QFETCH(int, cachedOfB);
        FakeDecoder fake;
        ThumbnailCache cache(fake.decoder(), 1);
        cache.insert(url("a.jpg"), 240, sized(240, 120));
        if (cachedOfB) cache.insert(url("b.jpg"), cachedOfB, sized(cachedOfB, cachedOfB / 2));
        ThumbnailSlot slot(cache);
        slot.show(url("a.jpg"), 240);
        fake.setOpen(false);
        slot.show(url("b.jpg"), 640);
        QFETCH(int, shownAtOnce);
        QCOMPARE(slot.image().isNull() ? 0 : slot.image().width(), shownAtOnce);
        fake.setOpen(true);
        deliver(cache);
        QCOMPARE(slot.image().pixel(0, 0), FakeDecoder::colourOf(url("b.jpg")));
    }

    void lateResultIsCachedButNotApplied() {
        FakeDecoder fake;
        ThumbnailCache cache(fake.decoder(), 1);
        fake.setOpen(false);
        ThumbnailSlot slot(cache);
        slot.show(url("a.jpg"), 240);
        QVERIFY(fake.waitForStarted(1));
        // The view moves on to a photo that fails while a's decode runs.
        slot.show(url("bad.jpg"), 240);
        auto gone = std::make_unique<ThumbnailSlot>(cache);
        gone->show(url("c.jpg"), 240);
        fake.setOpen(true);
        QVERIFY(fake.waitForStarted(2));
        gone.reset();
        deliver(cache);
        QVERIFY(!cache.peek(url("a.jpg"), 240).isNull());
        QVERIFY(slot.image().isNull());
        QCOMPARE(slot.url(), url("bad.jpg"));
    }

    void goneViewsQueuedRequestNeverDecodes() {
        FakeDecoder fake;
        ThumbnailCache cache(fake.decoder(), 1);
        fake.setOpen(false);
        ThumbnailSlot first(cache);
        first.show(url("a.jpg"), 240);
        QVERIFY(fake.waitForStarted(1)); // the one pool thread is busy
        {
            ThumbnailSlot gone(cache);
            gone.show(url("b.jpg"), 240);
        }
        ThumbnailSlot moved(cache);
        moved.show(url("c.jpg"), 240);
        moved.show(url("d.jpg"), 240); // c is no longer wanted either
        fake.setOpen(true);
        deliver(cache);
        QCOMPARE(fake.calls(url("b.jpg"), 240), 0);
        QCOMPARE(fake.calls(url("c.jpg"), 240), 0);
        QCOMPARE(fake.calls(url("d.jpg"), 240), 1);
        QCOMPARE(cache.figures().decodesDropped, 2);
        QCOMPARE(moved.image().pixel(0, 0), FakeDecoder::colourOf(url("d.jpg")));
    }

    void newestRequestIsDecodedFirst() {
        std::vector<std::string> order;
        std::mutex orderMutex;
        FakeDecoder gate;
        gate.setOpen(false);
        ThumbnailCache cache(
            [&](const std::string& photo, int size) {
                if (photo == url("hold.jpg")) return gate.decode(photo, size);
                std::lock_guard lock(orderMutex);
                order.push_back(photo);
                return sized(8, 8);
            },
            1);
        cache.request(url("hold.jpg"), 240, nullptr, nullptr, {});
        QVERIFY(gate.waitForStarted(1));
        for (const char* name : {"1.jpg", "2.jpg", "3.jpg"})
            cache.request(url(name), 240, nullptr, nullptr, {});
        gate.setOpen(true);
        cache.waitForDecodes();
        QCOMPARE(order, (std::vector{url("3.jpg"), url("2.jpg"), url("1.jpg")}));
    }

    // The test photos through the engine's loader: upright (the sideways JPEG
    // too), HEIC decoded, the longer side at most the size asked for.
    void realDecoderGivesUprightPhotos() {
        const auto& photos = test::testPhotos();
        const auto& specs = slideengine::TestAssetGenerator::specs();
        bool sawHeic = false, sawSideways = false;
        for (std::size_t i = 0; i < specs.size(); ++i) {
            const QImage image = ThumbnailCache::fromLoader(photos.urls[i], 240);
            QVERIFY2(!image.isNull(), specs[i].file.c_str());
            QVERIFY(std::max(image.width(), image.height()) <= 240);
            QCOMPARE(image.width() > image.height(), specs[i].width > specs[i].height);
            QCOMPARE(image.format(), QImage::Format_RGB32);
            sawHeic |= specs[i].type == slideengine::TestAssetGenerator::FileType::heic;
            sawSideways |= specs[i].orientation == 6;
        }
        QVERIFY(sawHeic && sawSideways);
        QVERIFY(ThumbnailCache::fromLoader("file:///nowhere/x.jpg", 240).isNull());
    }
};

QTEST_MAIN(ThumbnailTest)
#include "ThumbnailTest.moc"
