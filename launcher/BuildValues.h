// Values fixed when the program is built (see launcher/CMakeLists.txt): the game site's and the
// patch server's base addresses, the key that scrambles the site's query service, and the
// publisher's patch-list key. A build without a patch key never updates or installs.
#pragma once

#ifndef MORVANE_SITE_BASE_URL
#define MORVANE_SITE_BASE_URL "https://www.morvane.invalid/launcher/"
#endif
#ifndef MORVANE_PATCH_BASE_URL
#define MORVANE_PATCH_BASE_URL "https://patch.morvane.invalid/patch/"
#endif
#ifndef MORVANE_WEB_KEY
#define MORVANE_WEB_KEY "QyxWebKey11"
#endif
#ifndef MORVANE_PATCH_PUBLIC_KEY
#define MORVANE_PATCH_PUBLIC_KEY ""
#endif
