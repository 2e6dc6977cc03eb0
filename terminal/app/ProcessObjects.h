#pragma once
// The process-wide objects of the terminal and their order. Each is a function-local static of
// its own layer, built at first use and destroyed by the run time in the reverse order of
// building; C++ fixes no order between files, so the program builds them here, in this order,
// as the first thing it does:
//
//    1. the JSON models' missing values (the main thread's)
//    2. the base folder (GetCurrentFolder)
//    3. the record store (CVarBase)
//    4. the translation table
//    5. the page documents, portrait and landscape
//    6. the product descriptor
//    7. the web API session
//    8. the customer group and location lists
//    9. the member directory
//   10. the live service client
//   11. the relay controller
//   12. the card reader
// (the cloud options are built by start-up itself: their first use asks the service).
//
// So the threads' owners (10-12) go first at exit, before everything their threads read: the
// session, the settings and folders, the directory. The application object is a global of the
// program and outlives them all; CVekApp::ExitInstance has stopped every thread before.
void BuildProcessObjects();
