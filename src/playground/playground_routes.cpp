// The playground's routes, apart from the shared pieces (test_playground.cpp) the pages build on.
#include "playground/test_device_pages.h"
#include "playground/test_form_pages.h"
#include "playground/test_home_page.h"
#include "playground/test_nav_pages.h"
#include "playground/test_playground.h"
#include "playground/test_state_pages.h"
#include "router/i_build_page.h"

// Ties each route key to a maker and builds no page itself: a page comes into being when its maker
// is called with the SendArguments handed to it, so every call gives a new one. The makers pass no
// parent, so whoever calls a maker has to take the page over. Run this before any of these keys is
// looked up.
void registerPlaygroundPages()
{
    // Keys are read as Latin-1, so keep them plain ASCII; other characters would come out garbled.
    // The maker is taken by value and moved on into the registration.
    auto page = [](const char *key, PageMaker maker) { IBuildPage::registerPage(QString::fromLatin1(key), std::move(maker)); };
    // A maker with an unnamed parameter drops whatever was sent to its route, because the page is
    // constructed without it.
    page("/test_home", [](const SendArguments &) { return new TestHomePage(); });
    page("/test_a", [](const SendArguments &a) { return new TestAPage(a); });
    page("/test_b", [](const SendArguments &a) { return new TestBPage(a); });
    page("/test_c", [](const SendArguments &) { return new TestCPage(); });
    page("/test_d", [](const SendArguments &a) { return new TestDPage(a); });
    page("/test_e", [](const SendArguments &) { return new TestEPage(); });
    page("/test_f", [](const SendArguments &) { return new TestFPage(); });
    page("/test_g", [](const SendArguments &a) { return new TestGPage(a); });
    // Here and for TestIPage the constructor's optional screenWidth stays empty, which leaves the
    // width to playground::screenWidth.
    page("/test_h", [](const SendArguments &a) { return new TestHPage(a); });
    page("/test_i", [](const SendArguments &a) { return new TestIPage(a); });
    page("/test_j", [](const SendArguments &a) { return new TestJPage(a); });
    page("/test_k", [](const SendArguments &a) { return new TestKPage(a); });
    page("/test_m", [](const SendArguments &) { return new TestMPage(); });
    page("/test_n", [](const SendArguments &) { return new TestNPage(); });
    page("/test_o", [](const SendArguments &) { return new TestOPage(); });
    page("/test_router1", [](const SendArguments &) { return new TestRouter1Page(); });
    page("/test_router2", [](const SendArguments &a) { return new TestRouter2Page(a); });
    page("/test_router3", [](const SendArguments &) { return new TestRouter3Page(); });
    page("/test_router4", [](const SendArguments &a) { return new TestRouter4Page(a); });
    page("/test_router5", [](const SendArguments &) { return new TestRouter5Page(); });
    page("/test_nest1", [](const SendArguments &a) { return new TestNest1Page(a); });
    page("/test_nest2", [](const SendArguments &a) { return new TestNest2Page(a); });
    page("/test_nest3", [](const SendArguments &a) { return new TestNest3Page(a); });
    page("/test_nest1_v", [](const SendArguments &a) { return new TestNest1View(a); });
    page("/test_nest2_v", [](const SendArguments &a) { return new TestNest2View(a); });
    page("/test_nest3_v", [](const SendArguments &a) { return new TestNest3View(a); });
}
