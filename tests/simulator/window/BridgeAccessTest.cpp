#include "window/BridgeAccess.h"
#include "WindowTest.h"

#include <QWebEngineProfile>

using namespace sim;

namespace {

/// A page that nobody let in, on another port. Chromium counts it to the same site, so that it may even share a process
/// with the pages that are let in.
class BridgeAccessTest : public WindowTest {
protected:
    BridgeAccessTest()
    {
        EXPECT_TRUE(foreign.listen(0));
        QFile script(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        EXPECT_TRUE(script.open(QIODevice::ReadOnly));
        write("foreign.html", QByteArray(kRecorder) + "<script>" + script.readAll() + "</script>");
    }

    /// From our own page, as a link would: nobody has typed the address.
    void goToForeign(const View &view) const
    {
        const QUrl url = addressOn(foreign, "foreign.html");
        evaluate(view, QStringLiteral("location.href = '%1'; 0").arg(url.toString()));
        EXPECT_TRUE(awaitPage(view, url));
    }

    Gateway foreign{root.path(), {}};
};

} // namespace

TEST_F(BridgeAccessTest, AForeignPageHasNoBridge)
{
    const View view = open();
    EXPECT_TRUE(view->hasBridge());
    goToForeign(view);
    EXPECT_FALSE(view->hasBridge());
    EXPECT_EQ(QStringLiteral("undefined"), evaluate(view, QStringLiteral("typeof CallBridge")));
    QStringList texts;
    for (const QLabel *label : window->findChildren<QLabel *>())
        texts.append(label->text());
    EXPECT_TRUE(texts.filter(QStringLiteral("This page has no CallBridge")).size() == 1)
        << qPrintable(texts.join(QLatin1Char('|')));

    view->browser().load(address());
    ASSERT_TRUE(awaitPage(view, address()));
    invoke(view, kToken);
    EXPECT_TRUE(awaitHeard(view, "Data_getToken_RES"));
}

TEST_F(BridgeAccessTest, AForeignPageCannotCallOverTheWebChannel)
{
    const View view = open();
    const int before = numberOfOrders();
    goToForeign(view);
    evaluate(view, QStringLiteral(R"(
        window.done = false;
        window.events = 0;
        new QWebChannel(qt.webChannelTransport, ({ objects: { bridge } }) => {
            const order = JSON.stringify({ invoke: 'Trade_insertOrder_REQ', args: [%1] });
            bridge.eventSent.connect(() => ++events);
            for (const key of ['', 'key', null, undefined, {}]) {
                bridge.open(key, 'page');
                bridge.send(key, 'page', order);
            }
            done = true;
        });
        0)")
                       .arg(QLatin1String(kOrder)));
    ASSERT_TRUE(awaitTrue(view, QStringLiteral("done")));

    const View own = open(); // its order comes after those of the foreign page
    invoke(own, kOrder);
    ASSERT_TRUE(awaitHeard(own, "Trade_insertOrder_RES"));
    EXPECT_EQ(before + 1, numberOfOrders());
    EXPECT_EQ(0, evaluate(view, QStringLiteral("events")).toInt());
}

TEST_F(BridgeAccessTest, AnAddressOfThisMachineThatTheUserOpensGetsTheBridge)
{
    const View view = open(addressOn(foreign, ""));
    EXPECT_TRUE(view->hasBridge());
    invoke(view, kToken);
    EXPECT_TRUE(awaitHeard(view, "Data_getToken_RES"));
}

TEST_F(BridgeAccessTest, FramesInsideAPageHaveNoBridge)
{
    write("inner.html", "<script>parent.postMessage(typeof CallBridge + ' ' + typeof qt, '*')</script>");
    write("outer.html", "<script>addEventListener('message', ({ data }) => window.inner = data)</script>"
                        "<iframe src=inner.html></iframe>");
    const View view = open(address("outer.html"));
    ASSERT_TRUE(awaitTrue(view, QStringLiteral("!!window.inner")));
    EXPECT_EQ(QStringLiteral("undefined undefined"), evaluate(view, QStringLiteral("inner")));
}

TEST(BridgeAccess, LetsInOriginsOfThisMachineAndThoseThatWereNamed)
{
    QWebEngineProfile profile;
    BridgeAccess access(profile, {QStringLiteral("https://named.example")});
    const struct {
        const char *page;
        bool isAllowed;
    } pages[] = {
        {"https://named.example", true},
        {"https://named.example:443/any?page#there", true},
        {"https://user:password@named.example/", true},
        {"https://named.example:444/", false},
        {"http://named.example/", false},
        {"https://named.example.org/", false},
        {"http://localhost:5173/index.html", true},
        {"http://127.0.0.1:5173/", true},
        {"http://[::1]:5173/", true},
        {"http://192.168.0.1:5173/", false},
        {"http://localhost.example:5173/", false},
        {"file:///home/page.html", false},
        {"about:blank", false},
    };
    for (const auto &[page, isAllowed] : pages) {
        access.allowOwn(QUrl(QLatin1String(page))); // as if the user had typed it
        EXPECT_EQ(isAllowed, access.isAllowed(QUrl(QLatin1String(page)))) << page;
    }
    EXPECT_FALSE(access.isKey(QString()));
}
