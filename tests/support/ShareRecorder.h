#pragma once
#include <QList>

#include "platform/share/ShareService.h"

/// A share service for tests: remembers every share request and ends it at once, as shared
/// (handOn, the default) or as cancelled by the user.
class ShareRecorder : public ShareService {
public:
    void share(const Request& request, ViewController*, Completion completion) override
    {
        requests.append(request);
        if (completion)
            completion(handOn);
    }
    QList<Request> requests;
    bool handOn = true;
};
