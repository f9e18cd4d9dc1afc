// The running application's name, which the application object gives when it names itself and
// which what it shows below the framework reads: message boxes' titles, sound streams' names.
#pragma once

#include <string>

// "" while no application object has named itself.
const std::string& AfxApplicationName();
void AfxSetApplicationName(std::string name);
