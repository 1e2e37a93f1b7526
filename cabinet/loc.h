// Where the cabinet lives: on this computer's own disk, on a network
// share, or in a folder a sync tool keeps (OneDrive, Dropbox, ...). Two
// computers writing one synced cabinet at once make conflict copies of its
// technical files; the page warns once and says how to share it.
#pragma once

#include <string>

// "" for a folder of its own disk; "retea" for a network or mapped drive
// (the platform says, p_loc_folder); else the sync tool's name: "OneDrive"
// (inside %OneDrive%, %OneDriveConsumer% or %OneDriveCommercial%),
// "Dropbox" (".dropbox" or ".dropbox.cache" in the folder or one above),
// "Syncthing" (".stfolder"), "Nextcloud" (its "._sync_*.db" or
// ".sync_*.db" journal, which ownCloud's client writes too), "Google Drive"
// (a folder named "My Drive", "Drive-ul meu" or "Google Drive" on the
// way), "iCloud" ("iCloudDrive"). Lists folders; reads no file.
std::string loc_folder(const std::string& folder);
