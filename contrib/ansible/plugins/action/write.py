# -*- coding: utf-8 -*-
# Copyright: VELNOR ORVANT Wizard developers
# Apache License 2.0 (see LICENSE in the repository)
"""The controller's half of orvant.modem.write: brings the configuration file to the host.

The .qmx file lives with the playbook on the controller. This copies it into the task's
temporary folder on the managed host (under its own name, so that the host's job history shows
which file it was, with its SHA-256), runs the module there, and removes the folder again. In
check mode the copy is made too: it is the task's own temporary file, not a change of the host,
and it is what lets check mode say what the file would write.
"""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import os

from ansible.errors import AnsibleActionFail, AnsibleError
from ansible.module_utils.common.text.converters import to_text
from ansible.module_utils.parsing.convert_bool import boolean
from ansible.plugins.action import ActionBase


class ActionModule(ActionBase):
    TRANSFERS_FILES = True

    def run(self, tmp=None, task_vars=None):
        result = super(ActionModule, self).run(tmp, task_vars)
        del tmp  # the connection's own temporary folder is used
        module_args = dict(self._task.args)
        try:
            if not boolean(module_args.get("remote_src", False), strict=False):
                module_args["src"] = self._copy_to_host(module_args.get("src"))
                module_args["remote_src"] = True
            result.update(
                self._execute_module(
                    module_name="orvant.modem.write", module_args=module_args, task_vars=task_vars
                )
            )
        except AnsibleActionFail as failure:
            result.update(failure.result)
        finally:
            self._remove_tmp_path(self._connection._shell.tmpdir)
        return result

    def _copy_to_host(self, src):
        """Copies the controller's file (found like ansible.builtin.copy finds it, in the
        role's or playbook's files/ folder too) to the host; answers its path there."""
        if not src:
            raise AnsibleActionFail("src is required: the configuration file (.qmx) to write")
        try:
            local = self._loader.get_real_file(self._find_needle("files", src), decrypt=True)
        except AnsibleError as error:
            raise AnsibleActionFail(to_text(error))
        if os.path.isdir(local):
            raise AnsibleActionFail("src %s is a folder, not a configuration file" % src)
        shell = self._connection._shell
        remote = shell.join_path(shell.tmpdir, os.path.basename(src))
        try:
            self._transfer_file(local, remote)
        finally:
            self._loader.cleanup_tmp_file(local)  # a vault's decrypted copy
        self._fixup_perms2((shell.tmpdir, remote))
        return remote
