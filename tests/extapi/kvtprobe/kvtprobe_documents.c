/* LISP functions over the document calls, so that a person (and the end-to-end tests) can reach
 * them from the command line:
 *   (kvtopen file readonly)   opens a drawing in a new document: the status
 *   (kvtdoclist)              the open documents as ((number . "file") ...), or nil
 *   (kvtsave)                 saves the active drawing: the status
 *   (kvtsaveas file)          saves it under a name: the status
 *   (kvtclose savefirst)      closes the active drawing: the status */
#include "kvt.h"

#include <stddef.h>

#define PROBE_EXPORT __attribute__((visibility("default")))

static int int_of(const kvt_resbufA* rb) {
    return rb->restype == 5003 ? rb->value.shortValue : (int)rb->value.longValue;
}

static int is_int(const kvt_resbufA* rb) {
    return rb && (rb->restype == 5003 || rb->restype == 5010);
}

PROBE_EXPORT int kvtprobe_open(void) {
    kvt_resbufA* args = kvt_getargs();
    if (args && args->restype == 5005 && is_int(args->next))
        kvt_retint(kvt_opendocument(args->value.string, int_of(args->next)));
    else
        kvt_retint(-5001);
    kvt_relrb(args);
    return 0;
}

/* Appends a record to the chain, keeping its tail. */
static void append(kvt_resbufA** head, kvt_resbufA** tail, kvt_resbufA* rb) {
    if (!rb)
        return;
    if (*tail)
        (*tail)->next = rb;
    else
        *head = rb;
    for (*tail = rb; (*tail)->next; *tail = (*tail)->next)
        ;
}

PROBE_EXPORT int kvtprobe_doclist(void) {
    kvt_resbufA* list = NULL;
    kvt_resbufA *head = NULL, *tail = NULL;
    const kvt_resbufA* rb;
    if (kvt_getdocumentlist(&list) != 5100 || !list) {
        kvt_retnil();
        return 0;
    }
    /* The (number, file) records become dotted pairs: list begin, number, dot, file, list end. */
    for (rb = list; rb && rb->next; rb = rb->next->next) {
        append(&head, &tail, kvt_newrb(5016));
        append(&head, &tail, kvt_buildlist(5003, (int)rb->value.shortValue, 0));
        append(&head, &tail, kvt_newrb(5018));
        append(&head, &tail, kvt_buildlist(5005, rb->next->value.string, 0));
        append(&head, &tail, kvt_newrb(5017));
    }
    kvt_retlist(head);
    kvt_relrb(head);
    kvt_relrb(list);
    return 0;
}

PROBE_EXPORT int kvtprobe_save(void) {
    kvt_retint(kvt_savedrawing());
    return 0;
}

PROBE_EXPORT int kvtprobe_saveas(void) {
    kvt_resbufA* args = kvt_getargs();
    kvt_retint(args && args->restype == 5005 ? kvt_saveas(args->value.string) : -5001);
    kvt_relrb(args);
    return 0;
}

PROBE_EXPORT int kvtprobe_close(void) {
    kvt_resbufA* args = kvt_getargs();
    kvt_retint(is_int(args) ? kvt_zvkclose(int_of(args)) : -5001);
    kvt_relrb(args);
    return 0;
}

int kvtprobe_register_documents(void) {
    return kvt_register("kvtopen", "kvtprobe_open") == 5100 &&
           kvt_register("kvtdoclist", "kvtprobe_doclist") == 5100 &&
           kvt_register("kvtsave", "kvtprobe_save") == 5100 &&
           kvt_register("kvtsaveas", "kvtprobe_saveas") == 5100 &&
           kvt_register("kvtclose", "kvtprobe_close") == 5100;
}
