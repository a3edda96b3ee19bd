<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>LoginDialog</name>
    <message>
        <source>Log in</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密码:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>cannot be empty password!</source>
        <translation>密码不能为空!</translation>
    </message>
    <message>
        <source>Wrong password</source>
        <translation>密码错误</translation>
    </message>
</context>
<context>
    <name>SetpwdDialog</name>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Old Password:</source>
        <translation>旧密码:</translation>
    </message>
    <message>
        <source>new Password:</source>
        <translation>新密码:</translation>
    </message>
    <message>
        <source>confirm Password:</source>
        <translation>确认密码:</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Old password cannot be empty</source>
        <translation>旧密码不能为空</translation>
    </message>
    <message>
        <source>wrong old password</source>
        <translation>旧密码错误</translation>
    </message>
    <message>
        <source>New password cannot be empty</source>
        <translation>新密码不能为空</translation>
    </message>
    <message>
        <source> Two inputs are inconsistent</source>
        <translation> 两次输入不一致</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Set successfully</source>
        <translation>设置成功</translation>
    </message>
</context>
<context>
    <name>Quitpromptwindow</name>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>GlobalApplication</name>
    <message>
        <source>Info</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>The program is already running and cannot be opened repeatedly</source>
        <translation>程序已经在运行，不能重复打开</translation>
    </message>
</context>
<context>
    <name>YxCommunicationConfig</name>
    <message>
        <source>Communication Config</source>
        <translation>通讯设置</translation>
    </message>
    <message>
        <source>Communication Mode</source>
        <translation>通讯方式</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>端口:</translation>
    </message>
    <message>
        <source>BaudRate:</source>
        <translation>波特率:</translation>
    </message>
    <message>
        <source>Scale No./IP Address</source>
        <translation>秤号/IP地址</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Serial port not recognized</source>
        <translation>未识别到串口</translation>
    </message>
    <message>
        <source>Please input the correct IP adress</source>
        <translation>请输入正确的IP地址</translation>
    </message>
</context>
<context>
    <name>UploadDownDlg</name>
    <message>
        <source>Status:</source>
        <translation>状态:</translation>
    </message>
    <message>
        <source>Current package:</source>
        <translation>当前包:</translation>
    </message>
    <message>
        <source>Total package:</source>
        <translation>总包数:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Download Data</source>
        <translation>下载数据</translation>
    </message>
    <message>
        <source>Upload Scale Config Infomation</source>
        <translation>上传秤配置信息</translation>
    </message>
    <message>
        <source>Download Scale Config Infomation</source>
        <translation>下载秤配置信息</translation>
    </message>
    <message>
        <source>Download  Vender Password</source>
        <translation>下载收银员密码</translation>
    </message>
</context>
</TS>
