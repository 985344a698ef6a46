#pragma once
#include <memory>

/// A parsed deep link or notification route: the destination and what it carries. Defined with
/// the deep-link router; screens only pass it on here.
class snmDeepLinkParser;

/// A screen that accepts deep links: it routes the parser now or keeps it for later.
/// Main thread only.
class snmDeepLinkedViewController {
public:
    virtual ~snmDeepLinkedViewController() = default;
    virtual void setDeepLinkParser(std::shared_ptr<snmDeepLinkParser> parser) = 0;
};
