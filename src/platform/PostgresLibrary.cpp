// The PostgreSQL client library, loaded when the community server is first used rather than with
// the program: linked, it and the dozen libraries it needs (Kerberos, LDAP, GnuTLS ...) are
// mapped and their symbols resolved at every start, before the first window, though most runs
// never reach the server. These are the functions of libpq that the program calls, each passing
// through to the library's own. Without the library a connection is bad and says why.
#include <libpq-fe.h>

#include <dlfcn.h>

#include <string>

namespace {

// There is no destructor closing the handle: the library stays mapped until the program ends, so
// the function pointers kept by the wrappers remain valid.
struct Library
{
    void* handle = nullptr;
    // Filled only when loading fails. It ends in a line break, as libpq's own messages do, so
    // callers can treat both alike.
    std::string error;

    Library()
    {
        // The soname the program was built against, from the system's library path only.
        handle = dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            // dlerror() may return null and clears its message when read, so it is called once and
            // its text copied.
            const char* why = dlerror();
            error = std::string(why ? why : "libpq.so.5") + '\n';
        }
    }
};

// The first call loads the library, and initialization of the static is thread-safe. A failed load
// is remembered and not tried again during the run.
Library& Loaded()
{
    static Library library;
    return library;
}

// Null when the library is missing or lacks the function. Looking up through the handle matters:
// the wrappers below bear the same names, and a search of the whole program could find them
// instead of the library's functions.
template <typename F>
F Resolve(const char* name)
{
    Library& library = Loaded();
    return library.handle ? reinterpret_cast<F>(dlsym(library.handle, name)) : nullptr;
}

} // namespace

extern "C" {

// The pattern of all wrappers: the pointer is looked up at the first call and kept, even when
// null, and its type comes from the declaration in libpq-fe.h, so a signature cannot drift. The
// null connection returned without the library is then reported as bad by PQstatus.
PGconn* PQconnectdb(const char* conninfo)
{
    static const auto f = Resolve<decltype(&PQconnectdb)>("PQconnectdb");
    return f ? f(conninfo) : nullptr;
}

PGconn* PQconnectdbParams(const char* const* keywords, const char* const* values, int expand_dbname)
{
    static const auto f = Resolve<decltype(&PQconnectdbParams)>("PQconnectdbParams");
    return f ? f(keywords, values, expand_dbname) : nullptr;
}

PGconn* PQconnectStartParams(const char* const* keywords, const char* const* values, int expand_dbname)
{
    static const auto f = Resolve<decltype(&PQconnectStartParams)>("PQconnectStartParams");
    return f ? f(keywords, values, expand_dbname) : nullptr;
}

// The failed state lets a polling loop end instead of waiting for a connection that was never
// started.
PostgresPollingStatusType PQconnectPoll(PGconn* conn)
{
    static const auto f = Resolve<decltype(&PQconnectPoll)>("PQconnectPoll");
    return f ? f(conn) : PGRES_POLLING_FAILED;
}

ConnStatusType PQstatus(const PGconn* conn)
{
    static const auto f = Resolve<decltype(&PQstatus)>("PQstatus");
    return f ? f(conn) : CONNECTION_BAD;
}

// The fallback text belongs to the static Library, so callers must not free it or write to it.
char* PQerrorMessage(const PGconn* conn)
{
    static const auto f = Resolve<decltype(&PQerrorMessage)>("PQerrorMessage");
    return f ? f(conn) : Loaded().error.data();
}

// -1 is also libpq's own answer when there is no open socket.
int PQsocket(const PGconn* conn)
{
    static const auto f = Resolve<decltype(&PQsocket)>("PQsocket");
    return f ? f(conn) : -1;
}

// Nothing to release without the library, since no wrapper can have made a connection.
void PQfinish(PGconn* conn)
{
    static const auto f = Resolve<decltype(&PQfinish)>("PQfinish");
    if (f)
        f(conn);
}

// A null result is safe to hand on: PQresultStatus answers it with a fatal error when the library
// is missing.
PGresult* PQexec(PGconn* conn, const char* query)
{
    static const auto f = Resolve<decltype(&PQexec)>("PQexec");
    return f ? f(conn, query) : nullptr;
}

PGresult* PQexecParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                       const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                       int resultFormat)
{
    static const auto f = Resolve<decltype(&PQexecParams)>("PQexecParams");
    return f ? f(conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats, resultFormat)
             : nullptr;
}

void PQclear(PGresult* res)
{
    static const auto f = Resolve<decltype(&PQclear)>("PQclear");
    if (f)
        f(res);
}

// PGRES_FATAL_ERROR is also what libpq reports for a null result, so callers need no separate
// case.
ExecStatusType PQresultStatus(const PGresult* res)
{
    static const auto f = Resolve<decltype(&PQresultStatus)>("PQresultStatus");
    return f ? f(res) : PGRES_FATAL_ERROR;
}

char* PQresultErrorMessage(const PGresult* res)
{
    static const auto f = Resolve<decltype(&PQresultErrorMessage)>("PQresultErrorMessage");
    return f ? f(res) : Loaded().error.data();
}

// Null is libpq's normal answer for a field that is not present.
char* PQresultErrorField(const PGresult* res, int fieldcode)
{
    static const auto f = Resolve<decltype(&PQresultErrorField)>("PQresultErrorField");
    return f ? f(res, fieldcode) : nullptr;
}

// Zero rows keep loops over the result from reaching PQgetvalue.
int PQntuples(const PGresult* res)
{
    static const auto f = Resolve<decltype(&PQntuples)>("PQntuples");
    return f ? f(res) : 0;
}

int PQnfields(const PGresult* res)
{
    static const auto f = Resolve<decltype(&PQnfields)>("PQnfields");
    return f ? f(res) : 0;
}

char* PQfname(const PGresult* res, int field_num)
{
    static const auto f = Resolve<decltype(&PQfname)>("PQfname");
    return f ? f(res, field_num) : nullptr;
}

Oid PQftype(const PGresult* res, int field_num)
{
    static const auto f = Resolve<decltype(&PQftype)>("PQftype");
    return f ? f(res, field_num) : InvalidOid;
}

// The fallback is a null pointer, whereas libpq gives an empty string for an SQL NULL.
char* PQgetvalue(const PGresult* res, int tup_num, int field_num)
{
    static const auto f = Resolve<decltype(&PQgetvalue)>("PQgetvalue");
    return f ? f(res, tup_num, field_num) : nullptr;
}

int PQgetlength(const PGresult* res, int tup_num, int field_num)
{
    static const auto f = Resolve<decltype(&PQgetlength)>("PQgetlength");
    return f ? f(res, tup_num, field_num) : 0;
}

// 1 means null, in line with the missing value from PQgetvalue.
int PQgetisnull(const PGresult* res, int tup_num, int field_num)
{
    static const auto f = Resolve<decltype(&PQgetisnull)>("PQgetisnull");
    return f ? f(res, tup_num, field_num) : 1;
}

char* PQcmdTuples(PGresult* res)
{
    static const auto f = Resolve<decltype(&PQcmdTuples)>("PQcmdTuples");
    // An array rather than a literal, because the return type is a non-const char*; being static,
    // it outlives the call.
    static char none[] = "";
    return f ? f(res) : none;
}

// The buffer returned is released with PQfreemem. In the fallback retbuflen is not written, so the
// pointer has to be checked before the length is used.
unsigned char* PQunescapeBytea(const unsigned char* strtext, size_t* retbuflen)
{
    static const auto f = Resolve<decltype(&PQunescapeBytea)>("PQunescapeBytea");
    return f ? f(strtext, retbuflen) : nullptr;
}

void PQfreemem(void* ptr)
{
    static const auto f = Resolve<decltype(&PQfreemem)>("PQfreemem");
    if (f)
        f(ptr);
}

} // extern "C"
