#pragma once
#include <QString>

#include <functional>

#include "platform/cloud/CloudDocumentStore.h"

/// Anonymous sign-in of the cloud backend stand-in: the signed-in user's identifier is created
/// at the first sign-in (a random identifier) and kept in "auth.sqlite" in the cloud folder
/// (owner-only), so the user stays signed in across launches.
/// Call from the main thread; completions run on the main thread.
namespace CloudAuth {

/// The signed-in user's identifier, signing in anonymously when nobody is signed in yet;
/// `signedIn` gets the identifier, or an empty one and the error when it can be neither read
/// nor stored.
void signInAnonymously(std::function<void(const QString& userId, const CloudError& error)> signedIn);

}  // namespace CloudAuth
