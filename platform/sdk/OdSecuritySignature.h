#pragma once
// The signature part of a drawing's security settings: the certificate that signs the file (its
// subject, issuer and serial number), a comment and the server that time-stamps the signature.
// OdSecurityParams carries the password part; both are set and read together by callers that
// handle the whole record. A database that never had one set has an empty signature.

#include "OdString.h"

class OdDbDatabase;

struct OdSecuritySignature {
    OdString certSubject;
    OdString certIssuer;
    OdString certSerialNum;
    OdString comment;
    OdString timeServer;
};

OdSecuritySignature odDbSecuritySignature(const OdDbDatabase* db);
void odDbSetSecuritySignature(OdDbDatabase* db, const OdSecuritySignature& signature);
