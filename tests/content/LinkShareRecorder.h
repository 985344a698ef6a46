#pragma once
#include <QList>

#include "platform/share/ShareService.h"

/// Remembers every share request and ends it at once as shared.
class LinkShareRecorder : public ShareService {
public:
    void share(const Request& request, ViewController*, Completion completion) override
    {
        requests.append(request);
        if (completion)
            completion(true);
    }
    QList<Request> requests;
};
