// PAPPL 1.3.1 looks for network printers through Avahi without asking whether the Avahi daemon runs,
// and Avahi aborts the whole process when it does not: the web page for adding a printer, and
// `korvane-server devices`, ended the server on a machine without the daemon. This definition takes
// the place of PAPPL's own and leaves out that search when the daemon cannot be reached.
#include "pappl_own.h"

#include <pappl/pappl.h>

// PAPPL's connection to the DNS-SD daemon, made on first use; null when there is none.
extern "C" void* _papplDNSSDInit(pappl_system_t* system);

extern "C" bool papplDeviceList(pappl_devtype_t types, pappl_device_cb_t found, void* data,
                                pappl_deverror_cb_t failed, void* failedData) {
    using ListDevices = bool (*)(pappl_devtype_t, pappl_device_cb_t, void*, pappl_deverror_cb_t, void*);
    static const ListDevices papplListDevices = korvane::server::papplOwn<ListDevices>("papplDeviceList");
    if ((types & PAPPL_DEVTYPE_DNS_SD) != 0 && _papplDNSSDInit(nullptr) == nullptr) {
        types = static_cast<pappl_devtype_t>(types & ~PAPPL_DEVTYPE_DNS_SD);
    }
    return papplListDevices(types, found, data, failed, failedData);
}
