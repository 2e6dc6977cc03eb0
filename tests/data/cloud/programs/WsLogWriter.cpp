// One run of the web-socket log in the folder given: the service starts on the address given, is
// stopped at once, and the text given is logged last. Arguments: folder, address, text.
#include "data/cloud/XWebSocket.h"
#include "foundation/system/Folders.h"

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    SetCurrentFolderForTesting(argv[1]);
    XWebSocket socket;
    if (!socket.Connect(argv[2]) || !socket.Stop())
        return 1;
    socket.Log(argv[3]);
    return 0;
}
