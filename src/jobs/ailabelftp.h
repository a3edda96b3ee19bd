#pragma once

#include <QString>

// The text that tells a scale where to fetch its AI label archive: the
// AI-label FTP server's address, account, deciphered password, port and the
// path of "ailabel.zip", as indented JSON. Empty when the server, the user,
// the password or the port is not configured. Reads the program-wide FTP
// settings only; an owner takes it when it hands a job over
// (CommJobInput::aiLabelServer).
QString ftpParamsJson();
