#pragma once
#include <memory>

#include "app/snmDeepLinkedViewController.h"

/// A parsed destination carried by a notification or a link: the router identifier says where
/// it leads (1 and 8 hearing test, 2 and 6 dosimeter, 5 spectrum analyser, 7 article popup,
/// 10 camera overlay). The parsers themselves come with the deep-link routing.
/// Main thread only.
class snmDeepLinkParser {
public:
    virtual ~snmDeepLinkParser() = default;
    virtual int routerId() const = 0;
};

/// A screen that holds a destination for the screen it will hand over to (the launch splash).
class DeepLinkParserMediator {
public:
    virtual ~DeepLinkParserMediator() = default;
    virtual std::shared_ptr<snmDeepLinkParser> deepLinkParser() const = 0;
};

/// Carries out one destination on the screen it was made for.
class snmDeepLinkRouter {
public:
    virtual ~snmDeepLinkRouter() = default;
    virtual void executeRoute() = 0;
};
